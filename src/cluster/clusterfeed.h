// What the cluster node's lines become: spots into the spot table, other lines into the cluster
// window's bounded list (made safe to show), refused lines only counted.
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "cluster/spotline.h"
#include "cluster/spottable.h"

namespace kob {

inline constexpr size_t cluster_textmax = 200;   // lines the cluster window can scroll back to
inline constexpr size_t cluster_textwidth = 78;  // the window's inner width

struct clusterfeed {
  spottable spots;
  spotcounts counts;
  std::deque<std::string> texts;  // oldest first
  uint64_t textversion = 0;       // moves with every line added to texts

  // One line of the node at now (seconds of a monotonic clock).
  void line(std::string_view l, int64_t now);
  // An operator's command echoed into the window as sent.
  void echo(std::string_view command);

 private:
  void keep(std::string text);
};

}  // namespace kob
