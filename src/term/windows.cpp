// The window stack: opening and closing with the saved cells and graphics, the box and its frame.
#include "term/windows.h"

#include <algorithm>

#include "term/conout.h"
#include "term/sjtext.h"
#include "term/term.h"

namespace kob {
namespace {

void frame_draw(graphics& gr, const window& w, int colour) {
  if (!w.boxed) return;
  gr.box(w.gx1, w.gy1, w.gx2, w.gy2, colour);
  gr.fillbox(w.gx1, w.gy1, w.gx2, w.titlebar_y2, colour);
}

// The title row's attribute and the frame's colour say which window has the keys.
void window_mark(term& t, const window& w, bool active) {
  fill_attr(t.m, w.left, w.top, w.right, w.top, active ? win_title_active : win_title_inactive);
  frame_draw(t.m.gr, w, active ? t.win.active_colour : t.win.inactive_colour);
}

}  // namespace

textsave cells_copy(const textscreen& scr, int col1, int row1, int col2, int row2) {
  if (col1 > col2) std::swap(col1, col2);
  if (row1 > row2) std::swap(row1, row2);
  col1 = std::clamp(col1, 0, screen_cols - 1);
  col2 = std::clamp(col2, 0, screen_cols - 1);
  row1 = std::clamp(row1, 0, screen_rows - 1);
  row2 = std::clamp(row2, 0, screen_rows - 1);
  textsave s{col1, row1, col2 - col1 + 1, row2 - row1 + 1, {}};
  s.cells.reserve(static_cast<size_t>(s.width) * s.height);
  for (int r = row1; r <= row2; ++r)
    for (int c = col1; c <= col2; ++c) s.cells.push_back(scr.at(c, r));
  return s;
}

void cells_put(textscreen& scr, const textsave& s) {
  for (int r = 0; r < s.height; ++r)
    for (int c = 0; c < s.width; ++c) scr.set_raw(s.col + c, s.row + r, s.cells[r * s.width + c]);
  // A pair cut by the rectangle's edge is whole again only if its other half is as saved too.
  for (int r = s.row; r < s.row + s.height; ++r) {
    const cell& first = scr.at(s.col, r);
    if (first.part == half::right && (s.col == 0 || scr.at(s.col - 1, r).part != half::left))
      scr.put_single(s.col, r, ' ', first.attr);
    int last = s.col + s.width - 1;
    const cell& end = scr.at(last, r);
    if (end.part == half::left && (last == screen_cols - 1 || scr.at(last + 1, r).part != half::right))
      scr.put_single(last, r, ' ', end.attr);
  }
}

void win_colours(term& t, int active, int inactive) {
  t.win.active_colour = active & 15;
  t.win.inactive_colour = inactive & 15;
}

void win_maker(term& t, int eps) { t.win.dotshift = eps == 0 ? -1 : 0; }

void win_open(term& t, int col, int row, int width, int height, int boxcolour,
              std::string_view title) {
  winstate& ws = t.win;
  col = std::clamp(col, 0, screen_cols - 1);
  row = std::clamp(row, 0, screen_rows - 1);
  width = std::clamp(width, 1, screen_cols - col);
  height = std::clamp(height, 1, screen_rows - row);

  if (!ws.stack.empty()) window_mark(t, ws.stack.back(), false);

  window w;
  w.left = col;
  w.top = row;
  w.right = col + width - 1;
  w.bottom = row + height - 1;
  w.printcol = col;
  if (ws.graphics_saved < win_depth) {
    w.gx1 = std::clamp(w.left * 8 + ws.dotshift - 1, 0, gr_width - 1);
    w.gx2 = std::clamp(w.right * 8 + 7 + ws.dotshift + 1, 0, gr_width - 1);
    w.gy1 = std::clamp(w.top * 16 - 1, 0, gr_height - 1);
    w.gy2 = std::clamp(w.bottom * 16 + 16, 0, gr_height - 1);
    w.titlebar_y2 = std::clamp(w.top * 16 + 15, 0, gr_height - 1);
    w.under = t.m.gr.get(w.gx1, w.gy1, w.gx2, w.gy2);
    w.boxed = true;
    ++ws.graphics_saved;
    t.m.gr.fillbox(w.gx1, w.gy1, w.gx2, w.gy2, boxcolour & 15);
    frame_draw(t.m.gr, w, ws.active_colour);
  }
  // One more column on each side, so that a double-byte character cut by the edge comes back whole.
  if (ws.stack.size() < static_cast<size_t>(win_depth)) {
    w.text = cells_copy(t.m.scr, w.left - 1, w.top, w.right + 1, w.bottom);
    w.saved = true;
  }
  for (int r = w.top; r <= w.bottom; ++r)
    for (int c = w.left; c <= w.right; ++c) t.m.scr.put_single(c, r, ' ', win_content_attr);
  putstr_at(t.m, w.left, w.top, padcopy(title, width), win_title_active);
  ws.stack.push_back(std::move(w));
}

void win_close(term& t) {
  winstate& ws = t.win;
  if (ws.stack.empty()) return;
  window& w = ws.stack.back();
  if (w.saved) cells_put(t.m.scr, w.text);
  if (w.boxed) {
    t.m.gr.put(w.gx1, w.gy1, w.under);
    --ws.graphics_saved;
  }
  ws.stack.pop_back();
  if (!ws.stack.empty()) window_mark(t, ws.stack.back(), true);
}

void win_title(term& t, std::string_view text, uint8_t attr) {
  if (t.win.stack.empty()) return;
  const window& w = t.win.stack.back();
  putstr_at(t.m, w.left, w.top, padcopy(text, w.right - w.left + 1),
            attr == 0 ? win_title_active : attr);
}

int win_rect(const term& t, int k) {
  if (t.win.stack.empty()) return -1;
  const window& w = t.win.stack.back();
  switch (k) {
    case 0: return w.left;
    case 1: return w.top;
    case 2: return w.right;
    case 3: return w.bottom;
    default: return -1;
  }
}

int win_rect_dots(const term& t, int k) {
  if (t.win.stack.empty() || !t.win.stack.back().boxed) return -1;
  const window& w = t.win.stack.back();
  switch (k) {
    case 0: return w.gx1;
    case 1: return w.gy1;
    case 2: return w.gx2;
    case 3: return w.gy2;
    default: return -1;
  }
}

int win_count(const term& t) { return static_cast<int>(t.win.stack.size()); }

void text_save(term& t, int col1, int row1, int col2, int row2) {
  // A full stack keeps its entries and counts the push, so the restores stay balanced.
  if (t.win.saves.size() >= static_cast<size_t>(win_depth)) {
    t.win.saves.push_back(textsave{});
    return;
  }
  t.win.saves.push_back(cells_copy(t.m.scr, col1, row1, col2, row2));
}

void text_restore(term& t, int mode) {
  if (t.win.saves.empty()) return;
  const textsave& s = t.win.saves.back();
  if (mode == 0 || mode == 1) cells_put(t.m.scr, s);
  if (mode != 1) t.win.saves.pop_back();
}

}  // namespace kob
