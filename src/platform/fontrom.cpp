// The font ROM: unifont hex lines found by binary search in the sorted file, and cached.
#include "platform/fontrom.h"

#include <iterator>

#include "platform/fileio.h"
#include "platform/sjis.h"

namespace kob {
namespace {

// A font file much larger than unifont is not one.
constexpr size_t max_font_file = 64 << 20;

char32_t utf8_first(const std::string& s) {
  if (s.empty()) return 0;
  auto b = static_cast<unsigned char>(s[0]);
  int n = b < 0x80 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
  if (static_cast<int>(s.size()) <= n) return 0;
  char32_t cp = n == 0 ? b : b & (0x3F >> n);
  for (int i = 1; i <= n; ++i) cp = cp << 6 | (static_cast<unsigned char>(s[i]) & 0x3F);
  return cp;
}

// The character the PC-9801's character generator shows for a Shift-JIS code.
char32_t code_point(uint16_t sjis) {
  if (sjis < 0x100) {
    if (sjis == 0x5C) return U'\u00A5';  // the yen sign of the JIS Roman set
    if (sjis == 0x7E) return U'\u203E';  // overline
    return utf8_first(sjis_cell_utf8(sjis, false));
  }
  return utf8_first(sjis_cell_utf8(sjis, true));
}

int hexval(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The code point of the line at pos; -1 for a line that is not "XXXX:...".
long line_key(const std::string& text, size_t pos) {
  long v = 0;
  size_t i = pos;
  for (; i < text.size() && i - pos < 8 && hexval(text[i]) >= 0; ++i) v = v * 16 + hexval(text[i]);
  if (i == pos || i >= text.size() || text[i] != ':') return -1;
  return v;
}

size_t line_start_from(const std::string& text, size_t pos) {
  if (pos == 0) return 0;
  size_t n = text.find('\n', pos - 1);
  return n == std::string::npos ? text.size() : n + 1;
}

// Binary search over the lines of a file sorted by code point.
bool find_line(const std::string& text, char32_t cp, size_t& at) {
  size_t lo = 0, hi = text.size();
  while (lo < hi) {
    size_t s = line_start_from(text, lo + (hi - lo) / 2);
    if (s >= hi) s = lo;  // no line starts in the upper half: try the first one
    long key = line_key(text, s);
    if (key < 0) return false;  // a damaged file: give up rather than guess
    if (key == static_cast<long>(cp)) {
      at = s;
      return true;
    }
    if (key < static_cast<long>(cp)) {
      lo = line_start_from(text, s + 1);
    } else {
      hi = s;
    }
  }
  return false;
}

bool parse_bits(const std::string& text, size_t at, dotpattern& out) {
  size_t colon = text.find(':', at);
  size_t end = text.find_first_of("\r\n", colon);
  if (end == std::string::npos) end = text.size();
  size_t digits = end - colon - 1;
  if (digits != 32 && digits != 64) return false;
  int per_row = static_cast<int>(digits / 16);
  dotpattern p;
  p.width = per_row * 4;
  for (int r = 0; r < 16; ++r) {
    unsigned v = 0;
    for (int i = 0; i < per_row; ++i) {
      int h = hexval(text[colon + 1 + r * per_row + i]);
      if (h < 0) return false;
      v = v << 4 | static_cast<unsigned>(h);
    }
    p.rows[r] = static_cast<uint16_t>(per_row == 2 ? v << 8 : v);
  }
  out = p;
  return true;
}

// Fits a pattern to the width the code takes on the screen.
dotpattern fit(dotpattern p, int width) {
  if (p.width == width) return p;
  for (auto& row : p.rows) {
    if (width == 16) {
      row = static_cast<uint16_t>(row >> 4);  // an 8-dot glyph centred in 16
    } else {
      uint16_t narrow = 0;  // two dot columns become one
      for (int x = 0; x < 8; ++x)
        if ((row >> (15 - 2 * x)) & 3) narrow |= static_cast<uint16_t>(0x8000 >> x);
      row = narrow;
    }
  }
  p.width = width;
  return p;
}

}  // namespace

fontrom::fontrom(std::vector<std::string> files) {
  for (auto& f : files) files_.push_back(hexfile{std::move(f), false, {}});
}

bool fontrom::from_files(char32_t cp, int width, dotpattern& out) {
  for (hexfile& f : files_) {
    if (!f.loaded) {
      f.loaded = true;
      if (auto text = file_read(f.path, max_font_file)) f.text = std::move(*text);
    }
    size_t at = 0;
    dotpattern p;
    if (find_line(f.text, cp, at) && parse_bits(f.text, at, p)) {
      out = fit(p, width);
      return true;
    }
  }
  return false;
}

dotpattern fontrom::pattern(uint16_t sjis) {
  if (auto it = cache_.find(sjis); it != cache_.end()) return it->second;
  int width = sjis < 0x100 ? 8 : 16;
  char32_t cp = code_point(sjis);
  dotpattern p;
  if (!from_files(cp, width, p)) p = builtin_pattern(cp, width);
  cache_.emplace(sjis, p);
  return p;
}

}  // namespace kob
