// The field editor: keys, insert and overwrite with double-byte characters, the scrolled view.
#include "term/lineedit.h"

#include <algorithm>

#include "platform/sjis.h"
#include "term/conout.h"
#include "term/kanamap.h"
#include "term/keyin.h"
#include "term/sjtext.h"
#include "term/term.h"
#include "term/waits.h"

namespace kob {
namespace {

// Exit bits of the FS keys that end the edit, by the letter after FS.
struct fsexit {
  char letter;
  uint16_t bit;
};
constexpr fsexit fsexits[] = {
    {fskey::home, exitkey::home},       {fskey::help, exitkey::help}, {fskey::rolldown, exitkey::rolldown},
    {fskey::rollup, exitkey::rollup},   {fskey::shifthome, exitkey::shift_home},
};

bool isletter(uint8_t b) { return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z'); }
bool isdigit(uint8_t b) { return b >= '0' && b <= '9'; }
bool ispunct(uint8_t b) { return b > 0x20 && b < 0x7f && !isletter(b) && !isdigit(b); }
bool iskana(uint8_t b) { return b >= 0xA1 && b <= 0xDF; }

// One edit in progress: the member's settings and its key wait.
struct editrun {
  term& t;
  editsettings& set;
  bool fixed;  // lineedit_fixed: getkey, no abort value
  int mode;
  int width;
  int view;
  uint8_t colour;
  std::string& text;
  int x = 0;
  int y = 0;
  int pending = -1;  // a byte read after a lead byte that was not a trail byte

  int readkey() {
    if (pending >= 0) {
      int k = pending;
      pending = -1;
      return k;
    }
    return fixed ? getkey(t) : editkey(t);
  }
  bool aborted() const { return !fixed && t.hooks.abort != 0; }
  bool held(unsigned bits) { return shiftstate(t, bits) != 0; }
  void refuse() {
    if (set.beep) beep(t.m, 1);
  }
  bool exits(uint16_t bit) const { return (set.exitkeys & bit) != 0; }

  // Puts a one- or two-byte character at the cursor column; returns how far the column moves.
  int put(std::string_view ch) {
    if (set.replace) {
      set.replace = false;
      text.clear();
      set.column = 1;
    }
    int c = set.column;
    int move = static_cast<int>(ch.size());
    std::string before, after;
    if (set.insert) {
      before = sj_head(text, c - 1);
      if (static_cast<int>(before.size()) < c - 1) {  // the cursor is on a second half
        before = sj_head(text, c);
        ++move;
      }
      after = sj_span(text, c - 1, width);
    } else {
      before = sj_left(text, c - 1);
      after = sj_mid(text, c - 1 + static_cast<int>(ch.size()), width);
    }
    text = sj_left(before + std::string(ch) + after, width);
    return move;
  }

  // Draws the view so the cursor stays where it was inside it; returns the cursor's offset.
  void draw(int& s, int& p) {
    int c = set.column - 1;
    if (p >= 0) s = std::clamp(s + c - p, 0, view - 1);
    int v = std::max(c - s, 0);
    if (v > width - view) v = width - view;
    s = c - v;
    if (sj_istrailat(text, c) && s == 0) {
      --v;
      ++s;
    } else if (view > 1 && s == view - 1 && sj_isleadat(text, c)) {
      ++v;
      --s;
    }
    putstr_at(t.m, x, y, sj_mid(text, v, view), set.replace ? colour | attrbit::reverse : colour);
    cursor_set_hw(t.m, x + s, y);
    p = c;
  }

  // The key code that ends the edit, or 0 when the edit goes on.
  int act(int k);
  int loop(int s);
};

// Keys that move into the text or change it without typing a character over it.
bool editing_key(int k) {
  switch (k) {
    case key::bs: case key::tab: case key::ctrl_t: case key::right: case key::left:
    case key::ctrl_u: case key::ctrl_y:
      return true;
    default:
      return false;
  }
}

int editrun::act(int k) {
  int& col = set.column;
  if (editing_key(k)) set.replace = false;
  switch (k) {
    case key::ctrl_c:
      return exits(exitkey::ctrl_c) ? k : 0;
    case key::bs:
      if (col > 1) {
        text = sj_left(text, col - 2) + sj_mid(text, col - 1, width);
        --col;
      }
      return 0;
    case key::tab:
      if (held(shiftbit::shift | shiftbit::grph)) {
        set.tabsize = set.tabsize == 8 ? 4 : 8;
        return 0;
      }
      if (exits(exitkey::tab)) return k;
      [[fallthrough]];
    case key::ctrl_t: {
      int size = set.tabsize > 0 ? set.tabsize : 8;
      int stop = (col + size - 1) / size * size;
      if (set.insert) {
        text = padcopy(sj_left(text, col - 1), stop) + sj_mid(text, col - 1, width);
      }
      col = stop + 1;
      return 0;
    }
    case key::down:
      return exits(exitkey::down) ? k : 0;
    case key::up:
      return exits(exitkey::up) ? k : 0;
    case key::right:
      if (col == width && exits(exitkey::right)) return k;
      if (held(shiftbit::shift)) {
        col = static_cast<int>(rtrimmed(text).size()) + 1;
      } else if (held(shiftbit::grph)) {
        col = width;
      } else {
        ++col;
      }
      return 0;
    case key::ret:
      return exits(exitkey::ret) ? k : 0;
    case key::left:
      if (col == 1 && exits(exitkey::left)) return k;
      col = held(shiftbit::shift | shiftbit::grph) ? 1 : col - 1;
      return 0;
    case key::ctrl_u:
      return -1;  // the loop restores the undo copy
    case key::ctrl_y:
      text.clear();
      col = 1;
      return 0;
    case key::esc:
      return exits(exitkey::esc) ? k : 0;
    default:
      break;
  }
  if (k == key::fs) {
    int n = t.m.kbd.poll(0);
    if (n < 0) n = 0;
    if (n >= fskey::first_f && n <= fskey::last_f) return (set.fkeyexits >> (n - fskey::first_f)) & 1 ? n : 0;
    for (const fsexit& e : fsexits)
      if (n == e.letter) return exits(e.bit) ? n : 0;
    if (n == fskey::del || n == fskey::ins) set.replace = false;
    if (n == fskey::del) {
      text = sj_left(text, col - 1) + sj_mid(text, col, width);
    } else if (n == fskey::ins) {
      if (held(shiftbit::shift | shiftbit::grph)) {
        bool ins = set.insert;
        set.insert = true;
        put(" ");
        set.insert = ins;
      } else {
        set.insert = !set.insert;
      }
    }
    return 0;
  }
  auto b = static_cast<uint8_t>(k);
  if (sj_islead(b)) {
    int n = t.m.kbd.poll(0);
    if (n < 0 || !sj_istrail(static_cast<uint8_t>(n))) {
      pending = n;  // not a pair: the byte is a key of its own
      refuse();
    } else if (mode != 0) {
      refuse();
    } else if (col < width) {
      char pair[2] = {static_cast<char>(b), static_cast<char>(n)};
      col += put(std::string_view(pair, 2));
    }
    return 0;
  }
  if (b < 0x20 && (set.ctrlexits >> b & 1) != 0) return k;
  if (!(b >= 0x20 && b < 0x7f) && !iskana(b)) {
    refuse();
    return 0;
  }
  if (iskana(b) && mode >= 2) {
    if (uint8_t m = kanamap(b)) b = m;
  }
  if (set.upper && b >= 'a' && b <= 'z') b = static_cast<uint8_t>(b - 'a' + 'A');
  if (b != '.' && ((iskana(b) && mode >= 2) || ((isletter(b) || ispunct(b)) && mode == 3))) {
    refuse();
    return 0;
  }
  char one = static_cast<char>(b);
  col += put(std::string_view(&one, 1));
  return 0;
}

int editrun::loop(int s) {
  std::string undo = text;
  std::string told = padcopy(text, width);  // what changed last saw
  int undocol = set.column;
  int p = -1;
  int last = 0;
  for (;;) {
    if (set.column > width) {
      if (exits(exitkey::past)) {
        last = key::past;
        break;
      }
      set.column = width;
    }
    if (set.column < 1) set.column = 1;
    cursor_form(t.m, cursorflag::from_bottom, set.tabsize + 4, 0, set.insert ? 4 : 19);
    text = padcopy(text, width);
    draw(s, p);
    int k = readkey();
    if (aborted()) break;
    int end = act(k);
    if (end == -1) {
      text = undo;
      set.column = undocol;
    } else if (end != 0) {
      last = end;
      break;
    }
    if (!fixed && set.changed && padcopy(text, width) != told) {
      told = padcopy(text, width);
      set.changed(told);
    }
  }
  return last;
}

int run(term& t, editsettings& set, bool fixed, int mode, int width, int view, int cursor, uint8_t colour,
        std::string& text) {
  // An abort value left by an earlier edit is not this edit's result.
  if (!fixed) t.hooks.abort = 0;
  keytable_save save;
  keytable_install(t, true, save);
  width = std::max(width, 1);
  view = view < 1 || view > width ? width : view;
  editrun e{t, set, fixed, mode, width, view, colour, text};
  e.x = t.m.con.col();
  e.y = t.m.con.row();
  text = padcopy(text, width);
  if (set.exitkeys == 0 && set.fkeyexits == 0) set.exitkeys = exitkey::ret;
  set.upper = mode < 0;
  e.mode = mode < 0 ? -mode : mode;
  if (e.mode > 3) e.mode = 0;
  cursor = std::min(cursor, width);
  // The view offset starts at the window position, but never left of the field's start.
  int s0 = std::max(std::min((view - 1) * set.window / 100, cursor - 1), 0);
  if (cursor > 0) set.column = cursor;
  int last = e.loop(std::min(s0, view - 1));
  cursor_form(t.m, 0, 12, 0, 19);
  keytable_install(t, false, save);
  text = padcopy(text, width);
  putstr_at(t.m, e.x, e.y, padcopy(sj_head(text, view), view), set.aftercolour);
  cursor_set(t.m, e.x, e.y);
  if (!fixed && t.hooks.abort != 0) return t.hooks.abort;
  return last;
}

}  // namespace

int lineedit(term& t, int mode, int width, int view, int cursor, uint8_t colour, std::string& text) {
  return run(t, t.editor.line, false, mode, width, view, cursor, colour, text);
}

int lineedit_fixed(term& t, int mode, int width, int cursor, uint8_t colour, std::string& text) {
  return run(t, t.editor.fixed, true, mode, width, width, cursor, colour, text);
}

}  // namespace kob
