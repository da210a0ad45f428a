// The graphics layer's colours behind each text cell, kept per graphics version.
#pragma once
#include <array>
#include <cstdint>

#include "platform/graphics.h"
#include "platform/textscreen.h"

namespace kob {

// Palette indexes of the colour most dots have: in the whole 8 x 16 cell, its top and its
// bottom 8 x 8 half.
struct cellcolours {
  uint8_t whole = 0;
  uint8_t top = 0;
  uint8_t bottom = 0;
};

struct cellbg {
  std::array<cellcolours, screen_cols * screen_rows> cells{};
  uint64_t version = 0;
  bool valid = false;
  uint64_t scans = 0;  // how often the dots were read

  // Reads the shown bank again only when the graphics layer changed since the last call.
  void update(const graphics& gr);
};

}  // namespace kob
