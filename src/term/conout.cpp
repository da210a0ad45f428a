// Console output through the console, the cursor and the display switches.
#include "term/conout.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string>

namespace kob {

void esc_out(machine& m, std::string_view seq) {
  auto v = m.env.get("PC9801");
  if (v && v->size() >= 2 && (((*v)[0] | 0x20) == 'n') && (((*v)[1] | 0x20) == 'o')) return;
  m.con.write(seq);
}

void cls(machine& m) { m.con.write("\x1b[2J"); }

void conprintf(machine& m, const char* fmt, ...) {
  char small[256];
  va_list ap;
  va_start(ap, fmt);
  va_list again;
  va_copy(again, ap);
  int n = std::vsnprintf(small, sizeof small, fmt, ap);
  va_end(ap);
  if (n < 0) {
    va_end(again);
    return;
  }
  if (static_cast<size_t>(n) < sizeof small) {
    va_end(again);
    m.con.write(std::string_view(small, static_cast<size_t>(n)));
    return;
  }
  std::string big(static_cast<size_t>(n) + 1, '\0');
  std::vsnprintf(big.data(), big.size(), fmt, again);
  va_end(again);
  big.resize(static_cast<size_t>(n));
  m.con.write(big);
}

void cursor_set(machine& m, int col, int row) {
  m.con.move(col, row);
}

void cursor_set_hw(machine& m, int col, int row) {
  if (col >= 0) m.scr.cursor.col = std::min(col, screen_cols - 1);
  if (row >= 0) m.scr.cursor.row = std::min(row, screen_rows - 1);
}

void cursor_show(machine& m, bool on) {
  m.scr.cursor.shown = on;
}

void cursor_form(machine& m, int flags, int rate, int top, int bottom) {
  constexpr int last = 15;
  top = std::clamp(top, 0, last);
  bottom = std::clamp(bottom, 0, last);
  if (top > bottom) std::swap(top, bottom);
  if (flags & cursorflag::from_bottom) {
    int t = last - bottom;
    bottom = last - top;
    top = t;
  }
  cursorstate& c = m.scr.cursor;
  c.top = top;
  c.bottom = bottom;
  c.blink = !(flags & cursorflag::steady);
  c.rate = std::max(rate, 0);
}

void graphics_show(machine& m, bool on) { m.gr.show(on); }

}  // namespace kob
