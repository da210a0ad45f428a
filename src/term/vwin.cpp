// The CW terminal window: bytes of Shift-JIS text written at its own cursor, with wrap and scroll.
#include "term/vwin.h"

#include <algorithm>

#include "platform/sjis.h"
#include "term/conout.h"
#include "term/term.h"

namespace kob {
namespace {

void toggle_cursor(term& t) {
  vwin& w = t.win_cw;
  if (!w.cursor) return;
  int c = w.left + w.col, r = w.top + w.row;
  t.m.scr.set_attr(c, r, t.m.scr.at(c, r).attr ^ attrbit::reverse);
}

void put_at(term& t, uint8_t code, uint8_t attr) {
  vwin& w = t.win_cw;
  t.m.scr.put_single(w.left + w.col, w.top + w.row, code, attr);
}

void newline(term& t) {
  vwin& w = t.win_cw;
  for (int c = w.col; c < w.width; ++c) t.m.scr.put_single(w.left + c, w.top + w.row, ' ', w.attr);
  w.col = 0;
  if (++w.row < w.height) return;
  w.row = w.height - 1;
  int right = w.left + w.width - 1, bottom = w.top + w.height - 1;
  scroll_up(t.m, w.left, w.top, right, bottom, 0);
  for (int c = w.left; c <= right; ++c) t.m.scr.put_single(c, bottom, ' ', w.attr);
}

void advance(term& t, int n) {
  vwin& w = t.win_cw;
  w.col += n;
  if (w.col >= w.width) newline(t);
}

void put_double(term& t, uint16_t code, uint8_t attr) {
  vwin& w = t.win_cw;
  if (w.width < 2) {  // no room for a double-byte character on any row
    put_at(t, ' ', attr);
    advance(t, 1);
    return;
  }
  if (w.col == w.width - 1) {
    put_at(t, ' ', attr);
    advance(t, 1);
  }
  t.m.scr.put_double(w.left + w.col, w.top + w.row, code, attr);
  advance(t, 2);
}

void put_byte(term& t, uint8_t b, uint8_t attr) {
  vwin& w = t.win_cw;
  if (w.lead) {
    uint8_t lead = w.lead;
    w.lead = 0;
    // Any lead byte with a trail byte is one character, as the screen pairs them; a pair the code
    // table leaves empty shows as the terminal's replacement character, two columns wide.
    if (sj_istrail(b)) {
      put_double(t, static_cast<uint16_t>(lead << 8 | b), attr);
      return;
    }
  }
  if (b == '\n' || b == '\r') {
    if (w.mode & (b == '\n' ? vwinmode::lf_newline : vwinmode::cr_newline)) newline(t);
    return;
  }
  if (b == '\t') {
    int stop = std::min((w.col / w.tab + 1) * w.tab, w.width);
    int n = stop - w.col;
    for (int i = 0; i < n; ++i) t.m.scr.put_single(w.left + w.col + i, w.top + w.row, ' ', attr);
    advance(t, n);
    return;
  }
  if (sj_islead(b)) {
    w.lead = b;
    return;
  }
  put_at(t, b, attr);
  advance(t, 1);
}

}  // namespace

void vwin_open(term& t, int left, int top, int width, int height, uint8_t attr, bool save) {
  if (t.win_cw.open) vwin_close(t);
  vwin& w = t.win_cw;
  w = vwin{};
  w.left = std::clamp(left, 0, screen_cols - 1);
  w.top = std::clamp(top, 0, screen_rows - 1);
  w.width = std::clamp(width, 1, screen_cols - w.left);
  w.height = std::clamp(height, 1, screen_rows - w.top);
  w.attr = attr;
  w.open = true;
  if (save) {
    w.saved = true;
    w.save.reserve(static_cast<size_t>(w.width) * w.height);
    for (int r = 0; r < w.height; ++r)
      for (int c = 0; c < w.width; ++c) w.save.push_back(t.m.scr.at(w.left + c, w.top + r));
  }
  toggle_cursor(t);
}

void vwin_mode(term& t, int flags) { t.win_cw.mode = flags & 3; }

void vwin_putc(term& t, uint8_t b, uint8_t attr) {
  vwin& w = t.win_cw;
  if (!w.open) return;
  if (attr == vwin_default_attr) attr = w.attr;
  toggle_cursor(t);
  put_byte(t, b, attr);
  toggle_cursor(t);
}

void vwin_cursor(term& t, bool on) {
  vwin& w = t.win_cw;
  if (!w.open || w.cursor == on) return;
  if (!on) toggle_cursor(t);
  w.cursor = on;
  if (on) toggle_cursor(t);
}

void vwin_close(term& t) {
  vwin& w = t.win_cw;
  if (!w.open) return;
  toggle_cursor(t);
  if (w.saved) {
    // Cells go back as they were; a pair cut by the window's edge was already broken by the
    // writes inside, so the half that comes back alone is blanked. The cell outside the window
    // is not touched: it may hold what was written there since.
    for (int r = 0; r < w.height; ++r)
      for (int c = 0; c < w.width; ++c)
        t.m.scr.set_raw(w.left + c, w.top + r, w.save[static_cast<size_t>(r) * w.width + c]);
    for (int r = 0; r < w.height; ++r) {
      for (int c : {w.left, w.left + w.width - 1}) {
        const cell& x = t.m.scr.at(c, w.top + r);
        int partner = x.part == half::left ? c + 1 : c - 1;
        const half other = x.part == half::left ? half::right : half::left;
        bool whole = x.part != half::single && partner >= 0 && partner < screen_cols &&
                     t.m.scr.at(partner, w.top + r).part == other &&
                     t.m.scr.at(partner, w.top + r).code == x.code;
        if (x.part != half::single && !whole)
          t.m.scr.set_raw(c, w.top + r, cell{' ', x.attr, half::single});
      }
    }
  } else {
    fill_char(t.m, w.left, w.top, w.left + w.width - 1, w.top + w.height - 1, ' ');
    fill_attr(t.m, w.left, w.top, w.left + w.width - 1, w.top + w.height - 1, attr_white);
  }
  w = vwin{};
}

}  // namespace kob
