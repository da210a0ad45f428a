// The band map's rows: the band's spots in frequency order around the picked one, each with its
// mark, and the radio's place among them; and the compact cells of the map in the HAMLOG area.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "cluster/spottable.h"

namespace kob {

enum class spotmark { none, dupe, newmult };

struct bandmaprow {
  std::string text;
  spotmark mark = spotmark::none;
  bool picked = false;
  bool radio = false;  // the spot nearest the radio's frequency
};

struct bandmapview {
  size_t top = 0;   // the first spot shown; kept between redraws so the map does not jump
  size_t pick = 0;  // the picked spot
};

// At most height rows of spots (pick kept inside and moved onto the list); radiohz 0 for none.
std::vector<bandmaprow> bandmap_rows(const std::vector<const spotentry*>& spots, int64_t radiohz, int height,
                                     bandmapview& v, const std::function<spotmark(const spotentry&)>& mark);

// The spot nearest the radio's frequency in a band's list (frequency order); the list's size for
// none (radiohz 0 or an empty list).
size_t bandmap_nearest(const std::vector<const spotentry*>& spots, int64_t radiohz);

// A cell of the compact map: "→  7012.0 JA2BBB    重複", the call cut to its width.
inline constexpr int bandcell_width = 26;
inline constexpr size_t bandcell_callwidth = 9;
// At most cells spots in frequency order: the part of the band round the radio's frequency when
// they do not all fit, else from the lowest.
std::vector<bandmaprow> bandmap_cells(const std::vector<const spotentry*>& spots, int64_t radiohz, size_t cells,
                                      const std::function<spotmark(const spotentry&)>& mark);

}  // namespace kob
