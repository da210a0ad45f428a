// The band map's rows: the band's spots in frequency order around the picked one, each with its
// mark, and the radio's place among them.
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

}  // namespace kob
