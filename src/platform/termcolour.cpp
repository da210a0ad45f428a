// Colour conversions for the terminal renderer.
#include "platform/termcolour.h"

#include <array>
#include <cstdlib>

namespace kob {
namespace {

constexpr std::array<int, 6> cube_levels = {0, 95, 135, 175, 215, 255};

int nearest_level(int v) {
  int best = 0;
  for (int i = 1; i < 6; ++i)
    if (std::abs(cube_levels[i] - v) < std::abs(cube_levels[best] - v)) best = i;
  return best;
}

int dist2(int r1, int g1, int b1, int r2, int g2, int b2) {
  return (r1 - r2) * (r1 - r2) + (g1 - g2) * (g1 - g2) + (b1 - b2) * (b1 - b2);
}

void append_num(std::string& out, unsigned v) { out += std::to_string(v); }

}  // namespace

rgb digital_rgb(uint8_t attr) {
  rgb c = 0;
  if (attr & 0x40) c |= 0xFF0000;
  if (attr & 0x80) c |= 0x00FF00;
  if (attr & 0x20) c |= 0x0000FF;
  return c;
}

rgb palette_rgb(uint16_t grb) {
  unsigned g = (grb >> 8) & 15, r = (grb >> 4) & 15, b = grb & 15;
  return (r * 17) << 16 | (g * 17) << 8 | b * 17;
}

int nearest256(rgb c) {
  int r = (c >> 16) & 255, g = (c >> 8) & 255, b = c & 255;
  int ri = nearest_level(r), gi = nearest_level(g), bi = nearest_level(b);
  int cube = 16 + 36 * ri + 6 * gi + bi;
  int dcube = dist2(r, g, b, cube_levels[ri], cube_levels[gi], cube_levels[bi]);
  // The grey ramp 232..255 runs 8, 18, ... 238.
  int mean = (r + g + b) / 3;
  int gi2 = mean < 8 ? 0 : (mean > 238 ? 23 : (mean - 8 + 5) / 10);
  int grey = 8 + 10 * gi2;
  int dgrey = dist2(r, g, b, grey, grey, grey);
  return dgrey < dcube ? 232 + gi2 : cube;
}

termcolour to_term(rgb c, bool truecolor) {
  if (truecolor) return termcolour{c & 0xFFFFFF, false};
  return termcolour{static_cast<uint32_t>(nearest256(c)), true};
}

void sgr_colour(std::string& out, termcolour c, bool background) {
  out += background ? "48;" : "38;";
  if (c.indexed) {
    out += "5;";
    append_num(out, c.value);
    return;
  }
  out += "2;";
  append_num(out, (c.value >> 16) & 255);
  out += ';';
  append_num(out, (c.value >> 8) & 255);
  out += ';';
  append_num(out, c.value & 255);
}

}  // namespace kob
