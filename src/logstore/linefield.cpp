// Fields of a record line by the record layout.
#include "logstore/logline.h"

namespace kob {

std::string linefield(std::string_view line, int field) {
  for (const linepart& p : logline_layout) {
    if (p.field != field) continue;
    std::string out(static_cast<size_t>(p.width), ' ');
    for (int i = 0; i < p.width; ++i) {
      size_t at = static_cast<size_t>(p.col + i);
      if (at >= line.size() || line[at] == '\n' || line[at] == '\0') break;
      out[static_cast<size_t>(i)] = line[at];
    }
    return out;
  }
  return {};
}

}  // namespace kob
