// Colours on the terminal: the digital text colours, the 12-bit palette, the 256-colour cube.
#pragma once
#include <cstdint>
#include <string>

namespace kob {

using rgb = uint32_t;  // 0xRRGGBB

// The text colour of a PC-9801 attribute byte (bit 5 blue, bit 6 red, bit 7 green).
rgb digital_rgb(uint8_t attr);
// A palette entry 0xGRB, 4 bits a component.
rgb palette_rgb(uint16_t grb);
// The nearest entry of the xterm 256-colour set among the colour cube and the grey ramp
// (entries 0-15 are left out: terminals give them colours of their own).
int nearest256(rgb c);

// A colour as the terminal is told it: 24-bit, or an index of the 256-colour set.
struct termcolour {
  uint32_t value = 0;
  bool indexed = false;
  bool operator==(const termcolour&) const = default;
};
termcolour to_term(rgb c, bool truecolor);
// Appends "38;2;r;g;b" / "38;5;n" (foreground) or the 48 forms (background).
void sgr_colour(std::string& out, termcolour c, bool background);

}  // namespace kob
