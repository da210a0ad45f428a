// Colour conversions for the terminal renderer.
#include "platform/termcolour.h"

#include <array>
#include <cstdlib>

namespace kob {
namespace {

constexpr std::array<int, 6> cube_levels = {0, 95, 135, 175, 215, 255};
constexpr unsigned nibble = 17;  // a 4-bit component's step on the 8-bit scale

constexpr int distance(int a, int b) { return a > b ? a - b : b - a; }

constexpr int nearest_level(int v) {
  int best = 0;
  for (int i = 1; i < 6; ++i)
    if (distance(cube_levels[i], v) < distance(cube_levels[best], v)) best = i;
  return best;
}

constexpr int dist2(int r1, int g1, int b1, int r2, int g2, int b2) {
  return (r1 - r2) * (r1 - r2) + (g1 - g2) * (g1 - g2) + (b1 - b2) * (b1 - b2);
}

// The 16 colours of the Linux console (VGA): black, red, green, brown, blue, magenta, cyan,
// light grey, then their bright twins.
constexpr std::array<rgb, 16> vga = {0x000000, 0xAA0000, 0x00AA00, 0xAA5500, 0x0000AA, 0xAA00AA,
                                     0x00AAAA, 0xAAAAAA, 0x555555, 0xFF5555, 0x55FF55, 0xFFFF55,
                                     0x5555FF, 0xFF55FF, 0x55FFFF, 0xFFFFFF};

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
  return (r * nibble) << 16 | (g * nibble) << 8 | b * nibble;
}

namespace {

constexpr int nearest256_of(int r, int g, int b) {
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

constexpr int nearest16_of(int r, int g, int b) {
  // The digital text colours are at full intensity: they are the bright half, as white is.
  auto full = [](int v) { return v == 0 || v == 255; };
  if (full(r) && full(g) && full(b)) {
    int bits = (r ? 1 : 0) | (g ? 2 : 0) | (b ? 4 : 0);
    return bits == 0 ? 0 : 8 + bits;
  }
  int best = 0, bestd = 0;
  for (int i = 0; i < 16; ++i) {
    rgb v = vga[static_cast<size_t>(i)];
    int d = dist2(r, g, b, (v >> 16) & 255, (v >> 8) & 255, v & 255);
    if (i == 0 || d < bestd) best = i, bestd = d;
  }
  return best;
}

// The colours the screens make have four bits a component (the palette's, and the digital
// colours at 15): their nearest entries are worked out once, when the program is compiled,
// so a frame of many cells looks each up.
using nibbletable = std::array<uint8_t, 4096>;

template <int (*nearest)(int, int, int)>
constexpr nibbletable nibble_table() {
  nibbletable t{};
  constexpr int n = nibble;
  for (int i = 0; i < 4096; ++i)
    t[static_cast<size_t>(i)] = static_cast<uint8_t>(nearest((i >> 8) * n, (i >> 4 & 15) * n, (i & 15) * n));
  return t;
}

constexpr nibbletable nearest256_table = nibble_table<nearest256_of>();
constexpr nibbletable nearest16_table = nibble_table<nearest16_of>();

template <int (*nearest)(int, int, int)>
int nearest_in(rgb c, const nibbletable& table) {
  unsigned r = (c >> 16) & 255, g = (c >> 8) & 255, b = c & 255;
  if (r % nibble == 0 && g % nibble == 0 && b % nibble == 0)
    return table[(r / nibble) << 8 | (g / nibble) << 4 | b / nibble];
  return nearest(static_cast<int>(r), static_cast<int>(g), static_cast<int>(b));
}

}  // namespace

int nearest256(rgb c) { return nearest_in<nearest256_of>(c, nearest256_table); }

int nearest16(rgb c) { return nearest_in<nearest16_of>(c, nearest16_table); }

rgb cube_rgb(int n) {
  auto level = [](int v) { return static_cast<rgb>(cube_levels[static_cast<size_t>(v)]); };
  int k = n - 16;
  return level(k / 36) << 16 | level(k / 6 % 6) << 8 | level(k % 6);
}

int exact256(rgb c) {
  int n = nearest256(c);
  return n >= first_steady256 && n <= last_steady256 && cube_rgb(n) == (c & 0xFFFFFF) ? n : -1;
}

termcolour to_term(rgb c, int colours) {
  if (colours >= colours_direct) {
    // An index says the same colour in fewer bytes ("38;5;231" for "38;2;255;255;255").
    int idx = exact256(c);
    if (idx >= 0) return termcolour{static_cast<uint32_t>(idx), true, false, false};
    return termcolour{c & 0xFFFFFF, false, false, false};
  }
  if (colours >= 256) return termcolour{static_cast<uint32_t>(nearest256(c)), true, false, false};
  return termcolour{static_cast<uint32_t>(nearest16(c)), false, true, colours < 16};
}

void sgr_colour(seqtext& out, termcolour c, bool background) {
  if (c.ansi) {
    unsigned n = c.value & 7;
    bool bright = c.value >= 8;
    if (c.eight && !background) out.add(bright ? "1;" : "22;");
    unsigned base = background ? (bright && !c.eight ? 100 : 40) : (bright && !c.eight ? 90 : 30);
    out.num(base + n);
    return;
  }
  out.add(background ? "48;" : "38;");
  if (c.indexed) {
    out.add("5;");
    out.num(c.value);
    return;
  }
  out.add("2;");
  out.num((c.value >> 16) & 255);
  out.add(';');
  out.num((c.value >> 8) & 255);
  out.add(';');
  out.num(c.value & 255);
}

}  // namespace kob
