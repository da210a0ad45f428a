// The teletype output of message windows: text enters on the bottom row and moves up line by line.
#include <algorithm>

#include "platform/sjis.h"
#include "term/conout.h"
#include "term/term.h"
#include "term/windows.h"

namespace kob {
namespace {

// Length of the escape sequence at text[i] as the console reads it: ESC [ params final,
// ESC = row col, or ESC and one byte.
size_t escape_length(std::string_view text, size_t i) {
  size_t n = text.size();
  if (i + 1 >= n) return n - i;
  char c = text[i + 1];
  if (c == '=') return std::min<size_t>(4, n - i);
  if (c != '[') return 2;
  size_t j = i + 2;
  while (j < n) {
    char p = text[j];
    if ((p >= '0' && p <= '9') || p == ';' || p == '>' || p == '?') {
      ++j;
      continue;
    }
    return j + 1 - i;
  }
  return n - i;
}

// The content rows move up by one and the bottom row comes free in white.
void win_newline(term& t, const window& w, int& col) {
  if (w.bottom > w.top) scroll_up(t.m, w.left, w.top + 1, w.right, w.bottom, win_content_attr);
  else fill_char(t.m, w.left, w.top, w.right, w.top, ' ');
  col = w.left;
}

}  // namespace

void win_print(term& t, std::string_view text) {
  if (t.win.stack.empty()) return;
  window& w = t.win.stack.back();
  console& con = t.m.con;
  const int oldcol = con.col(), oldrow = con.row();
  int col = std::clamp(w.printcol, w.left, w.right + 1);
  con.move(std::min(col, w.right), w.bottom);

  for (size_t i = 0; i < text.size();) {
    auto b = static_cast<uint8_t>(text[i]);
    if (b == 0x1B) {
      size_t len = escape_length(text, i);
      con.move(std::min(col, w.right), w.bottom);
      con.write(text.substr(i, len));
      i += len;
      continue;
    }
    if (b == '\n') {
      win_newline(t, w, col);
      ++i;
      continue;
    }
    if (b < 0x20) {  // CR and the other control codes leave no mark in a window
      ++i;
      continue;
    }
    bool pair = sj_islead(b) && i + 1 < text.size() && sj_istrail(static_cast<uint8_t>(text[i + 1]));
    if (sj_islead(b) && !pair) {  // a lead byte without its trail byte is dropped
      ++i;
      continue;
    }
    if (pair ? col >= w.right : col > w.right) win_newline(t, w, col);
    if (pair) {
      // A window one column wide cannot show a double-byte character.
      if (col < w.right)
        t.m.scr.put_double(col, w.bottom, static_cast<uint16_t>(b << 8 | static_cast<uint8_t>(text[i + 1])),
                           con.attr());
      col += 2;
      i += 2;
    } else {
      t.m.scr.put_single(col, w.bottom, b, con.attr());
      col += 1;
      i += 1;
    }
  }
  w.printcol = col;
  con.move(oldcol, oldrow);
}

}  // namespace kob
