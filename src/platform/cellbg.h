// The graphics layer's colours behind each text cell, read again only where the dots changed.
#pragma once
#include <array>
#include <cstdint>

#include "platform/graphics.h"
#include "platform/textscreen.h"

namespace kob {

// Palette indexes of the colour most dots have: in the whole 8 x 16 cell, its top and its
// bottom 8 x 8 half. Of colours with as many dots, the one drawn last: it lies over the others.
struct cellcolours {
  uint8_t whole = 0;
  uint8_t top = 0;
  uint8_t bottom = 0;
};

struct cellbg {
  std::array<cellcolours, screen_cols * screen_rows> cells{};
  uint64_t seen = 0;  // the graphics layer's change count at the last update
  const graphics* of = nullptr;
  uint64_t scans = 0;        // how many updates read dots
  uint64_t cells_read = 0;   // how many cells' dots they read

  // Reads the shown bank again for the cells whose dots changed since the last call, all of
  // them the first time or for another graphics layer.
  void update(const graphics& gr);
};

}  // namespace kob
