// The records other stations send: a message's topic and payload, and the lines of the spool and
// side file read back at start-up. Nothing taken may be a record that cannot stand in the log.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "net/netline.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view in(reinterpret_cast<const char*>(data), size);
  kob::netfile f = kob::net_fileparse(in);
  for (const kob::netline& r : f.lines) {
    if (!kob::net_name_ok(r.station) || r.recno < 1 || r.recno > kob::net_recno_max) std::abort();
    if (!r.line.empty() && r.line.size() != static_cast<size_t>(kob::net_line_cols)) std::abort();
    if (kob::net_fileparse(kob::net_fileline(r)).lines.size() != 1) std::abort();
  }
  // The first line as a topic, the rest as its payload.
  size_t nl = in.find('\n');
  std::string_view topic = in.substr(0, nl);
  std::string_view payload = nl == std::string_view::npos ? std::string_view{} : in.substr(nl + 1);
  if (auto r = kob::net_message_parse("kob/fd/", topic, payload)) {
    if (kob::net_payload(*r) != payload) std::abort();
  }
  return 0;
}
