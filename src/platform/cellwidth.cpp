// Width lookups over the East Asian Width table.
#include <algorithm>

#include "platform/cellwidth.h"

namespace kob {

eaw eaw_class(char32_t u) {
  if (u < 0xA1) return eaw::narrow;
  const widthrange* end = cellwidth_ranges + cellwidth_count;
  const widthrange* r = std::upper_bound(cellwidth_ranges, end, u,
                                         [](char32_t v, const widthrange& w) { return v < w.first; });
  if (r == cellwidth_ranges) return eaw::narrow;
  --r;
  return u <= r->last ? r->kind : eaw::narrow;
}

int term_columns(char32_t u, int ambiguous) {
  switch (eaw_class(u)) {
    case eaw::wide: return 2;
    case eaw::ambiguous: return ambiguous == 2 ? 2 : 1;
    default: return 1;
  }
}

}  // namespace kob
