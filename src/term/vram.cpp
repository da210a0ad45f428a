// Direct text-screen output: strings, cells, rectangles, frames, region scrolls and row writes.
#include <algorithm>
#include <utility>

#include "platform/sjis.h"
#include "term/conout.h"

namespace kob {
namespace {

constexpr int screen_cells = screen_cols * screen_rows;

// A negative column or row is the console's current one.
std::pair<int, int> place(const machine& m, int col, int row) {
  if (col < 0) col = std::min(m.con.col(), screen_cols - 1);
  if (row < 0) row = m.con.row();
  return {col, row};
}

struct rect {
  int c1, r1, c2, r2;
  bool empty() const { return c1 > c2 || r1 > r2; }
};

rect inside(int col1, int row1, int col2, int row2) {
  if (col1 > col2) std::swap(col1, col2);
  if (row1 > row2) std::swap(row1, row2);
  return rect{std::max(col1, 0), std::max(row1, 0), std::min(col2, screen_cols - 1),
              std::min(row2, screen_rows - 1)};
}

rect region(const machine& m, int col1, int row1, int col2, int row2) {
  auto [a, b] = place(m, col1, row1);
  auto [c, d] = place(m, col2, row2);
  return inside(a, b, c, d);
}

void blank_keep_attr(textscreen& s, int col, int row) {
  s.set_raw(col, row, cell{' ', s.at(col, row).attr, half::single});
}

// After cells were moved inside part of a row, halves whose partner stayed behind or moved
// away become blanks: a row pairs up from its left end.
void mend_row(textscreen& s, int row) {
  for (int c = 0; c < screen_cols; ++c) {
    const cell& x = s.at(c, row);
    if (x.part == half::single) continue;
    if (x.part == half::left && c + 1 < screen_cols) {
      const cell& y = s.at(c + 1, row);
      if (y.part == half::right && y.code == x.code) {
        ++c;
        continue;
      }
    }
    blank_keep_attr(s, c, row);
  }
}

void blank_cell(textscreen& s, int col, int row, uint8_t attr) {
  s.set_raw(col, row, cell{' ', attr ? attr : s.at(col, row).attr, half::single});
}

// Moves the character of one cell to another, leaving the target's attribute.
void move_char(textscreen& s, int col, int row, int fromcol, int fromrow) {
  cell c = s.at(fromcol, fromrow);
  c.attr = s.at(col, row).attr;
  s.set_raw(col, row, c);
}

}  // namespace

void putstr_at(machine& m, int col, int row, std::string_view text, uint8_t attr) {
  auto [c, r] = place(m, col, row);
  if (!textscreen::inside(c, r)) return;
  textscreen& s = m.scr;
  int idx = textscreen::index(c, r);
  size_t i = 0;
  while (i < text.size() && idx < screen_cells) {
    auto b = static_cast<uint8_t>(text[i]);
    if (!sj_islead(b)) {
      s.put_single(idx % screen_cols, idx / screen_cols, b, attr);
      ++idx;
      ++i;
      continue;
    }
    if (i + 1 >= text.size() || !sj_istrail(static_cast<uint8_t>(text[i + 1]))) {
      ++i;  // a lead byte without its trail byte shows nothing
      continue;
    }
    if (idx % screen_cols == screen_cols - 1) {
      s.put_single(screen_cols - 1, idx / screen_cols, ' ', attr);
      if (++idx >= screen_cells) break;
    }
    auto code = static_cast<uint16_t>(b << 8 | static_cast<uint8_t>(text[i + 1]));
    s.put_double(idx % screen_cols, idx / screen_cols, code, attr);
    idx += 2;
    i += 2;
  }
}

void put_cell(machine& m, int index, uint8_t code, uint8_t attr) {
  if (index < 0) {
    auto [c, r] = place(m, -1, -1);
    index = textscreen::index(c, r);
  }
  if (index >= screen_cells) return;
  m.scr.put_single(index % screen_cols, index / screen_cols, code, attr);
}

void fill_attr(machine& m, int col1, int row1, int col2, int row2, uint8_t attr) {
  rect q = region(m, col1, row1, col2, row2);
  for (int r = q.r1; r <= q.r2; ++r)
    for (int c = q.c1; c <= q.c2; ++c) m.scr.set_attr(c, r, attr);
}

void fill_char(machine& m, int col1, int row1, int col2, int row2, uint8_t code) {
  rect q = region(m, col1, row1, col2, row2);
  for (int r = q.r1; r <= q.r2; ++r)
    for (int c = q.c1; c <= q.c2; ++c) m.scr.put_single(c, r, code, m.scr.at(c, r).attr);
}

void draw_frame(machine& m, int col1, int row1, int col2, int row2, uint8_t attr) {
  rect q = region(m, col1, row1, col2, row2);
  textscreen& s = m.scr;
  for (int c = q.c1 + 1; c < q.c2; ++c) {
    s.put_single(c, q.r1, sym::horizontal, attr);
    s.put_single(c, q.r2, sym::horizontal, attr);
  }
  for (int r = q.r1 + 1; r < q.r2; ++r) {
    s.put_single(q.c1, r, sym::vertical, attr);
    s.put_single(q.c2, r, sym::vertical, attr);
  }
  s.put_single(q.c1, q.r1, sym::top_left, attr);
  s.put_single(q.c2, q.r1, sym::top_right, attr);
  s.put_single(q.c1, q.r2, sym::bottom_left, attr);
  s.put_single(q.c2, q.r2, sym::bottom_right, attr);
}

void scroll_up(machine& m, int col1, int row1, int col2, int row2, uint8_t attr) {
  rect q = region(m, col1, row1, col2, row2);
  textscreen& s = m.scr;
  for (int r = q.r1; r < q.r2; ++r)
    for (int c = q.c1; c <= q.c2; ++c) s.set_raw(c, r, s.at(c, r + 1));
  for (int c = q.c1; c <= q.c2; ++c) blank_cell(s, c, q.r2, attr);
  for (int r = q.r1; r <= q.r2; ++r) mend_row(s, r);
}

void scroll_chars_up(machine& m, int col1, int row1, int col2, int row2) {
  rect q = region(m, col1, row1, col2, row2);
  textscreen& s = m.scr;
  for (int r = q.r1; r < q.r2; ++r)
    for (int c = q.c1; c <= q.c2; ++c) move_char(s, c, r, c, r + 1);
  for (int c = q.c1; c <= q.c2; ++c) blank_cell(s, c, q.r2, 0);
  for (int r = q.r1; r <= q.r2; ++r) mend_row(s, r);
}

void scroll_chars_down(machine& m, int col1, int row1, int col2, int row2) {
  rect q = region(m, col1, row1, col2, row2);
  textscreen& s = m.scr;
  for (int r = q.r2; r > q.r1; --r)
    for (int c = q.c1; c <= q.c2; ++c) move_char(s, c, r, c, r - 1);
  for (int c = q.c1; c <= q.c2; ++c) blank_cell(s, c, q.r1, 0);
  for (int r = q.r1; r <= q.r2; ++r) mend_row(s, r);
}

void scroll_left(machine& m, int col1, int row1, int col2, int row2, uint8_t attr) {
  rect q = region(m, col1, row1, col2, row2);
  textscreen& s = m.scr;
  for (int r = q.r1; r <= q.r2; ++r) {
    for (int c = q.c1; c < q.c2; ++c) s.set_raw(c, r, s.at(c + 1, r));
    blank_cell(s, q.c2, r, attr);
    mend_row(s, r);
  }
}

void row_putc(machine& m, int col, int row, uint8_t code) {
  auto [c, r] = place(m, col, row);
  if (textscreen::inside(c, r)) m.scr.put_single(c, r, code, m.scr.at(c, r).attr);
}

void row_puts(machine& m, int col, int row, std::string_view codes) {
  auto [c, r] = place(m, col, row);
  for (char b : codes) row_putc(m, c++, r, static_cast<uint8_t>(b));
}

void row_putc_attr(machine& m, int col, int row, uint8_t code, uint8_t attr) {
  auto [c, r] = place(m, col, row);
  m.scr.put_single(c, r, code, attr);
}

void row_puts_attr(machine& m, int col, int row, std::string_view codes, uint8_t attr) {
  auto [c, r] = place(m, col, row);
  for (char b : codes) m.scr.put_single(c++, r, static_cast<uint8_t>(b), attr);
}

void row_attr_fill(machine& m, int col, int row, int n, uint8_t attr) {
  auto [c, r] = place(m, col, row);
  for (int i = 0; i < n && c + i < screen_cols; ++i) m.scr.set_attr(c + i, r, attr);
}

void row_attr_copy(machine& m, int col, int row, int n, const uint8_t* attrs) {
  auto [c, r] = place(m, col, row);
  for (int i = 0; i < n && c + i < screen_cols; ++i) m.scr.set_attr(c + i, r, attrs[i]);
}

}  // namespace kob
