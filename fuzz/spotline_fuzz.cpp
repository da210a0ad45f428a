// Fuzz target: the cluster node's lines, each read as a spot or a window line, and the spots put
// in a small table. A spot taken must be one the map can show; nothing raw reaches the window.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fuzzcheck.h"
#include "cluster/spotline.h"
#include "cluster/spottable.h"
#include "rig/rigmap.h"

namespace {

using kobfuzz::check;

bool printable(std::string_view s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view in(reinterpret_cast<const char*>(data), size);
  kob::spottable table(60, 8);
  kob::spotcounts counts;
  int64_t now = 0;
  while (!in.empty()) {
    size_t nl = in.find('\n');
    std::string_view line = in.substr(0, nl);
    in.remove_prefix(nl == std::string_view::npos ? in.size() : nl + 1);
    kob::spotread r = kob::spot_read(line);
    counts.count(r);
    check(printable(kob::cluster_textline(line, 78)) && kob::cluster_textline(line, 78).size() <= 78);
    if (r.kind != kob::linekind::spot) continue;
    const kob::spot& s = r.s;
    check(!s.call.empty() && s.call.size() <= kob::spot_callmax && printable(s.call));
    check(!s.spotter.empty() && s.spotter.size() <= kob::spot_callmax && printable(s.spotter));
    check(s.comment.size() <= kob::spot_commentmax && printable(s.comment));
    check(s.utcmin >= 0 && s.utcmin < 24 * 60);
    check(!kob::rigband_text(s.hz).empty());
    check(table.add(s, now += 7));
    check(table.size() <= 8);
    table.prune(now);
  }
  check(counts.spots + counts.texts + counts.badall() > 0 || size == 0);
  return 0;
}
