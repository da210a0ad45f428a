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

// The entries of the 256-colour set every terminal shows alike: the colour cube but its first
// six, which base16-shell and the like give colours of their own. The grey ramp is not among
// them: libvterm's runs 0 to 255 where xterm's runs 8 to 238.
inline constexpr int first_steady256 = 22, last_steady256 = 231;
// Cube entry n (16-231) of the 256-colour set.
rgb cube_rgb(int n);
// The steady entry that is exactly c, or -1 where none is.
int exact256(rgb c);

// The nearest of the 16 ANSI colours as the Linux console shows them (the VGA colours).
int nearest16(rgb c);

// How many colours the terminal shows: 24-bit, the 256-colour set, the 16 ANSI colours, or only
// the 8 dark ones (the bright half of the foreground then comes as bold).
inline constexpr int colours_direct = 16777216;

// A colour as the terminal is told it: 24-bit (or, with 24-bit colour, the index that is exactly
// the colour, which is shorter), an index of the 256-colour set, or one of the 16
// ANSI colours (shown with only 8 when `eight`).
struct termcolour {
  uint32_t value = 0;
  bool indexed = false;
  bool ansi = false;
  bool eight = false;
  // Every cell of a frame compares two pens: the flags together, without a branch each.
  bool operator==(const termcolour& o) const {
    return value == o.value && ((indexed == o.indexed) & (ansi == o.ansi) & (eight == o.eight));
  }
};
// c for a terminal of that many colours (colours_direct, 256, 16 or 8).
termcolour to_term(rgb c, int colours);

// One short terminal sequence made on the stack before it goes into the frame: a frame is made
// of many, each a few bytes, too few to be worth the string's own appends one by one. The
// longest the renderer makes (a whole pen of two 24-bit colours and every flag) takes 45.
struct seqtext {
  char b[64];
  int n = 0;
  void add(char c) { b[n++] = c; }
  void add(const char* s) {
    while (*s) b[n++] = *s++;
  }
  void num(unsigned v) {
    if (v >= 10) num(v / 10);
    add(static_cast<char>('0' + v % 10));
  }
  void append_to(std::string& out) const { out.append(b, static_cast<size_t>(n)); }
};

// Appends "38;2;r;g;b" / "38;5;n" / "3x" or "9x" (foreground) or the background forms; with 8
// colours a bright foreground is "1;3x" and a dark one "22;3x", a bright background its dark twin.
void sgr_colour(seqtext& out, termcolour c, bool background);

// v in decimal digits after out, without a string of its own (a frame is made of many).
inline void append_decimal(std::string& out, unsigned v) {
  char digits[10];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0);
  while (n > 0) out += digits[--n];
}

}  // namespace kob
