// Fuzz target: MASTER.SCP, the super check's list made of its calls, and searches through it.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzzcheck.h"
#include "aids/calllist.h"
#include "aids/scpfile.h"

namespace {

using kobfuzz::check;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  kob::scptext t = kob::scp_parse(text);
  check(t.badline == 0 || t.calls.empty());
  for (const std::string& c : t.calls) check(!c.empty() && c.size() <= kob::scp_callmax);
  kob::calllist l = kob::calllist_make(t.calls);
  check(l.count <= t.calls.size());
  check(!l.text.empty() && l.text.front() == '\n' && l.text.back() == '\n');
  // Pieces of the bytes as what the operator typed: every match holds the piece.
  kob::callmatches m;
  for (size_t at = 0; at < size && at < 128; at += 5) {
    std::string_view part = text.substr(at, 1 + at % 4);
    kob::calllist_find(l, part, 20, m);
    check(m.calls.size() <= 20);
    for (std::string_view c : m.calls) check(c.find(part) != std::string_view::npos && c.find('\n') == std::string_view::npos);
  }
  return 0;
}
