// kobsetup's screen routines over the terminal layer: boxes, notices, lists and fields.
#include "setup/setupui.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdlib>

#include "platform/dospath.h"
#include "term/conout.h"
#include "term/helpview.h"
#include "term/keyin.h"
#include "term/lineedit.h"
#include "term/sjtext.h"
#include "term/term.h"
#include "term/waits.h"
#include "term/windows.h"

namespace kob {
namespace {

constexpr uint8_t frame_attr = attr_cyan;
constexpr uint8_t text_attr = attr_white;
constexpr uint8_t pick_attr = attr_white | attrbit::reverse;
constexpr uint8_t title_attr = attr_cyan | attrbit::reverse;
constexpr int fs_key = 0x1C00;  // FS and its letter, as one number

int readkey(setupstate& s) {
  int k = getkey(s.t);
  if (k == key::fs) return fs_key + getkey(s.t);
  return k;
}

// CTRL+C ends the run at once, writing nothing; HELP shows the page and asks again.
bool common_key(setupstate& s, int k, int helppage) {
  if (k == key::ctrl_c) {
    cls(s.t.m);
    leave(s.way, 0);
  }
  if (k == fs_key + 'H') {
    if (!s.helppath.empty() && helppage > 0) helpview(s.t, s.helppath, help_header, {helppage, help_last});
    return true;
  }
  return false;
}

int columns(std::string_view sjis) { return static_cast<int>(sjis.size()); }

// Saves the rectangle with one column more on the left: a double-byte character that the frame's
// left edge cuts comes back whole.
void save_under(setupstate& s, int c1, int r1, int c2, int r2) { text_save(s.t, std::max(c1 - 1, 0), r1, c2, r2); }

// A frame with its inside blanked.
void box(setupstate& s, int c1, int r1, int c2, int r2, uint8_t attr) {
  fill_char(s.t.m, c1, r1, c2, r2, ' ');
  fill_attr(s.t.m, c1, r1, c2, r2, text_attr);
  draw_frame(s.t.m, c1, r1, c2, r2, attr);
}

struct button {
  const char* text;
  char letter;
  int answer;
};
constexpr button b_ok{"[OK]", 'O', answer::ok}, b_cancel{"[Cｷｬﾝｾﾙ]", 'C', answer::cancel},
    b_abort{"[A中止]", 'A', answer::abort}, b_retry{"[Rﾘﾄﾗｲ]", 'R', answer::retry},
    b_ignore{"[I無視]", 'I', answer::ignore}, b_yes{"[YES]", 'Y', answer::yes}, b_no{"[NO]", 'N', answer::no};

// The button row of each kind as it stands in the box, and its buttons.
struct buttonrow {
  const char* text;
  std::vector<button> buttons;
};

buttonrow buttons(int kind) {
  switch (kind & 0xFF) {
    case msgbox_okcancel: return {"[OK]      [Cｷｬﾝｾﾙ]", {b_ok, b_cancel}};
    case msgbox_abortretry: return {"[A中止] [Rﾘﾄﾗｲ] [I無視]", {b_abort, b_retry, b_ignore}};
    case msgbox_yesnocancel: return {"[YES]   [NO]    [Cｷｬﾝｾﾙ]", {b_yes, b_no, b_cancel}};
    case msgbox_yesno: return {"[YES]     [NO]", {b_yes, b_no}};
    case msgbox_retrycancel: return {"[Rﾘﾄﾗｲ]   [Cｷｬﾝｾﾙ]", {b_retry, b_cancel}};
    default: return {"[OK]", {b_ok}};
  }
}

int upper(int k) { return k >= 'a' && k <= 'z' ? k - 'a' + 'A' : k; }

// Kana typed with KANA lock on the digit row, 0 to 9.
constexpr std::array<uint8_t, 10> kana_digits = {0xDC, 0xC7, 0xCC, 0xB1, 0xB3, 0xB4, 0xB5, 0xD4, 0xD5, 0xD6};

// The item a picking key stands for, or -1: 0..9 and their kana, a..u (either case) for 10..30.
int pick(int k) {
  if (k >= '0' && k <= '9') return k - '0';
  for (size_t i = 0; i < kana_digits.size(); ++i)
    if (k == kana_digits[i]) return static_cast<int>(i);
  k = upper(k);
  if (k >= 'A' && k <= 'U') return 10 + k - 'A';
  return -1;
}

// The console goes on writing where it stood once a field has taken the cursor.
struct keep_console {
  explicit keep_console(console& c) : con(c), col(c.col()), row(c.row()) {}
  ~keep_console() { con.move(col, row); }
  console& con;
  int col, row;
};

bool plainfile(const environment& env, const std::string& dosname) {
  struct stat st;
  return ::stat(dos_resolve(env, dosname).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

void setup_say(setupstate& s, std::string_view text) { s.t.m.con.write(text); }

void setup_store(setupstate& s, std::string_view line) {
  std::string stored = setup_set(s.tpl, line);
  if (!stored.empty()) setup_say(s, "\x1b[32m" + stored + "\x1b[m\n");
}

void setup_put(setupstate& s, std::string_view line) {
  std::string stored = setup_load(s.tpl, line);
  if (!stored.empty()) setup_say(s, stored + "\x1b[m\n");
}

int msgbox(setupstate& s, std::string_view text, std::string_view title, int kind) {
  buttonrow br = buttons(kind);
  const std::vector<button>& bs = br.buttons;
  std::string_view row = br.text;
  int width = std::max({30, columns(text) + 10, columns(title) + 10});
  width = std::min(width, screen_cols);
  int left = (screen_cols - width) / 2, right = left + width - 1;
  const int top = 5, bottom = 10;  // rows 6 to 11
  save_under(s, left, top, right, bottom);
  box(s, left, top, right, bottom, frame_attr);
  putstr_at(s.t.m, left + 2, top, std::string(" ") + std::string(title) + " ", title_attr);
  putstr_at(s.t.m, left + (width - columns(text)) / 2, top + 2, text, text_attr);
  const int rowcol = left + (width - columns(row)) / 2;
  putstr_at(s.t.m, rowcol, top + 4, row, text_attr);
  int current = static_cast<int>((kind >> 8) % static_cast<int>(bs.size()));
  int result = 0;
  while (result == 0) {
    for (size_t i = 0; i < bs.size(); ++i)
      fill_attr(s.t.m, rowcol + static_cast<int>(row.find(bs[i].text)), top + 4,
                rowcol + static_cast<int>(row.find(bs[i].text) + std::string_view(bs[i].text).size()) - 1, top + 4,
                static_cast<int>(i) == current ? pick_attr : text_attr);
    cursor_show(s.t.m, false);
    int k = readkey(s);
    if (common_key(s, k, 0)) continue;
    if (k == key::ret) result = bs[static_cast<size_t>(current)].answer;
    if (k == key::left || k == key::right) {
      int n = static_cast<int>(bs.size());
      current = (current + (k == key::right ? 1 : n - 1)) % n;
    }
    for (const auto& b : bs)
      if (upper(k) == b.letter) result = b.answer;
  }
  text_restore(s.t, 0);
  return result;
}

void setup_notice(setupstate& s, std::string_view text, uint8_t frameattr, uint8_t textattr, int frames) {
  int width = std::min(columns(text) + 4, screen_cols);
  int left = (screen_cols - width) / 2, right = left + width - 1;
  save_under(s, left, 8, right, 10);
  box(s, left, 8, right, 10, frameattr);
  putstr_at(s.t.m, left + 2, 9, sj_head(text, width - 4), textattr);
  frame_wait(s.t.m, frames);
  text_restore(s.t, 0);
}

int choice_start(const setuptemplate& tpl, std::string_view key, int n) {
  std::string v = setup_value(tpl, key);
  int value = std::atoi(v.c_str());
  if (key == "CNO=") value = std::abs(value);
  if (key == "LIN=") value = value == 70 ? 1 : value == 66 ? 0 : value;
  if (key == "RSX=" && value < 0) value = n - 1;
  return std::clamp(value, 0, n - 1);
}

int setup_choice(setupstate& s, std::string_view key, const std::vector<std::string>& items,
                 std::string_view title, std::string_view label, int helppage) {
  if (setup_isfixed(s.tpl, key) || items.empty()) return 0;
  return setup_list(s, items, choice_start(s.tpl, key, static_cast<int>(items.size())), title, label, helppage, false);
}

int setup_list(setupstate& s, const std::vector<std::string>& items, int start, std::string_view title,
               std::string_view label, int helppage, bool escapable) {
  if (items.empty()) return escapable ? -1 : 0;
  int n = static_cast<int>(items.size());
  int width = 0;
  for (const auto& i : items) width = std::max(width, columns(i));
  // The box stands at the right half; rows wider than it move its left edge, up to the screen's.
  const int right = 79, left = std::clamp(right - width - 4, 0, 39);
  const int shown = std::min(width, right - left - 3);
  int listbottom = std::min(7 + n, screen_rows - 1);
  const int visible = listbottom - 7;
  save_under(s, left, 3, right, listbottom);
  box(s, left, 3, right, 5, frame_attr);
  putstr_at(s.t.m, left + 2, 3, std::string(" ") + std::string(label) + " ", title_attr);
  putstr_at(s.t.m, left + 2, 4, sj_head(title, right - left - 3), text_attr);
  box(s, left, 6, right, listbottom, frame_attr);
  putstr_at(s.t.m, left + 2, listbottom, " カーソル選択 ↑↓ ", frame_attr);
  int current = std::clamp(start, 0, n - 1);
  int first = 0;  // the item on the list's first row: a long list scrolls with the bar
  int chosen = -1;
  while (chosen < 0) {
    first = std::clamp(first, current - visible + 1, current);
    for (int row = 0; row < visible; ++row) {
      int i = first + row;
      putstr_at(s.t.m, left + 2, 7 + row, padcopy(items[static_cast<size_t>(i)], shown),
                i == current ? pick_attr : text_attr);
    }
    cursor_show(s.t.m, false);
    int k = readkey(s);
    if (common_key(s, k, helppage)) continue;
    if (k == key::esc && escapable) break;
    if (k == key::up) current = std::max(current - 1, 0);
    if (k == key::down) current = std::min(current + 1, n - 1);
    if (k == key::ret) chosen = current;
    int p = pick(k);
    if (p >= 0 && p < n) chosen = p;
  }
  text_restore(s.t, 0);
  return chosen;
}

bool blank_rule(std::string& text) {
  rtrim(text);
  ltrim(text);
  bool changed = false;
  for (char& c : text)
    if (c == ' ') {
      c = '_';
      changed = true;
    }
  return changed;
}

namespace {

// The title frame and the input frame at the right edge, the key on row 9; returns the key that
// ended the edit and leaves the edited text in value.
int edit_field(setupstate& s, std::string_view key, int cls, int width, std::string_view title,
               std::string& value, int helppage) {
  keep_console keep(s.t.m.con);
  int inner = std::max(columns(title), width + 4);
  int left = std::max(screen_cols - inner - 4, 0), right = screen_cols - 1;
  save_under(s, left, 3, right, 11);
  box(s, left, 3, right, 5, frame_attr);
  putstr_at(s.t.m, left + 2, 4, sj_head(title, right - left - 3), text_attr);
  box(s, left, 7, right, 11, frame_attr);
  putstr_at(s.t.m, left + 2, 8, key, text_attr);
  int view = std::min(width, right - left - 3);
  int k = 0;
  // What the field shows is an example or the earlier answer: typing replaces it, as in the
  // set-up programs operators know; the cursor keys go into it to edit it.
  s.t.editor.line.replace = true;
  for (;;) {
    std::string field = padcopy(value, width);
    cursor_set(s.t.m, left + 2, 9);
    cursor_show(s.t.m, true);
    k = lineedit(s.t, cls, width, view, 1, text_attr, field);
    cursor_show(s.t.m, false);
    value = rtrimmed(field);
    // The editor ends on an FS key with its letter alone: typed letters never end it.
    if (k >= 'A' && k <= 'z') k = fs_key + k;
    if (common_key(s, k, helppage)) continue;
    if (k == key::ret || k == key::esc) break;
  }
  s.t.editor.line.replace = false;
  text_restore(s.t, 0);
  return k;
}

}  // namespace

void setup_text(setupstate& s, std::string_view key, int cls, int width, std::string_view title,
                bool blankrule, int helppage) {
  if (setup_isfixed(s.tpl, key) || setup_find(s.tpl, key) < 0) return;
  std::string before = setup_value(s.tpl, key);
  std::string value = before;
  if (edit_field(s, key, cls, width, title, value, helppage) == key::esc) value = before;
  if (blankrule && blank_rule(value))
    setup_notice(s, " 半角空白 ｢ ｣ は利用不可です。下線 ｢_｣ に置換しました ", frame_attr, text_attr, notice_frames);
  setup_store(s, std::string(key) + value);
}

void setup_file(setupstate& s, std::string_view key, std::string_view title, int helppage) {
  int line = setup_find(s.tpl, key);
  if (line < 0) return;
  std::string value = setup_value(s.tpl, key);
  // "a:" of the defaults stands for the program's drive: the drive whose KOB_DRIVE_ directory
  // holds the program; without one the name is kept and "a:" means what KOB_DRIVE_A says.
  if (value.size() >= 2 && (value[0] == 'a' || value[0] == 'A') && value[1] == ':' &&
      !s.tpl.lines[static_cast<size_t>(line)].fixed) {
    for (char d = 'A'; d <= 'Z'; ++d) {
      auto dir = s.t.m.env.get(std::string("KOB_DRIVE_") + d);
      if (dir && !dir->empty() && s.progdir.rfind(*dir, 0) == 0) {
        value[0] = d;
        setup_load(s.tpl, std::string(key) + value);
        break;
      }
    }
  }
  if (setup_isfixed(s.tpl, key)) return;
  // A path keeps the case it was typed in, and a file found without regard to case is named as
  // it is spelled on the disk, so the logger's messages name files that exist.
  if (plainfile(s.t.m.env, value)) {
    std::string found = dos_foundcase(s.t.m.env, value);
    if (found != value) setup_load(s.tpl, std::string(key) + found);
    return;
  }
  for (;;) {
    int k = edit_field(s, key, 4, 64, std::string(title) + "  キャンセル＝ＥＳＣ ", value, helppage);
    if (k == key::esc) value.clear();
    if (value.empty() || value[0] == '#') break;
    if (plainfile(s.t.m.env, value)) {
      value = dos_foundcase(s.t.m.env, value);
      break;
    }
    setup_notice(s, "ファィルが存在しません。再入力して下さい", frame_attr, text_attr, notice_frames);
  }
  setup_store(s, std::string(key) + value);
}

void setup_path(setupstate& s, std::string_view key, std::string_view file) {
  setup_store(s, std::string(key) + s.progdir + std::string(file));
}

std::string contest_labels() {
  std::string l = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  for (int c = 0xB1; c <= 0xDB; ++c) l += static_cast<char>(c);  // ｱ to ﾛ
  return l;
}

namespace {

// Small kana typed with SHIFT and KANA lock stand for their full forms (ｧ for ｱ, ｯ for ﾂ, ...).
int unshift_kana(int k) {
  static constexpr std::array<std::pair<uint8_t, uint8_t>, 10> small = {
      {{0xA7, 0xB1}, {0xA8, 0xB2}, {0xA9, 0xB3}, {0xAA, 0xB4}, {0xAB, 0xB5},
       {0xAC, 0xD4}, {0xAD, 0xD5}, {0xAE, 0xD6}, {0xAF, 0xC2}, {0xA6, 0xDC}}};
  for (const auto& [from, to] : small)
    if (k == from) return to;
  return k;
}

}  // namespace

int setup_contestlist(setupstate& s, const std::vector<std::string>& names, int helppage) {
  const std::string labels = contest_labels();
  std::vector<std::string> items{" 0: その他"};
  for (size_t i = 0; i < names.size() && items.size() < labels.size(); ++i)
    items.push_back(std::string(1, labels[items.size()]) + ":" + names[i]);
  const int n = static_cast<int>(items.size());
  const int cols = 6, colwidth = 13;
  const int rows = (n + cols - 1) / cols;
  const int top = 6;
  int bottom = std::min(top + rows + 2, screen_rows - 1);
  text_save(s.t, 0, 2, 79, bottom);
  box(s, 34, 2, 79, 4, frame_attr);
  char head[64];
  std::snprintf(head, sizeof head, " %d種類の登録コンテストから選択", n);
  putstr_at(s.t.m, 36, 3, head, text_attr);
  box(s, 0, top - 1, 79, bottom, frame_attr);
  putstr_at(s.t.m, 2, bottom, " カーソル選択 ←↑↓→ ", frame_attr);
  int current = 0, chosen = -1;
  while (chosen < 0) {
    for (int i = 0; i < n; ++i) {
      int col = 1 + (i / rows) * colwidth, row = top + i % rows;
      if (row >= bottom) continue;
      putstr_at(s.t.m, col, row, padcopy(items[static_cast<size_t>(i)].substr(items[static_cast<size_t>(i)][0] == ' ' ? 1 : 0), colwidth - 1),
                i == current ? pick_attr : text_attr);
    }
    // The columns cut the names; the one under the bar stands whole below them.
    putstr_at(s.t.m, 1, bottom - 1, padcopy(items[static_cast<size_t>(current)], 78), attr_cyan);
    cursor_show(s.t.m, false);
    int k = readkey(s);
    if (common_key(s, k, helppage)) continue;
    if (k == key::up) current = std::max(current - 1, 0);
    if (k == key::down) current = std::min(current + 1, n - 1);
    if (k == key::left && current >= rows) current -= rows;
    if (k == key::right && current + rows < n) current += rows;
    if (k == key::ret) chosen = current;
    k = unshift_kana(upper(k));
    for (int i = 0; i < n && k > 0 && k < 256; ++i)
      if (static_cast<uint8_t>(labels[static_cast<size_t>(i)]) == k) chosen = i;
  }
  text_restore(s.t, 0);
  return chosen;
}

}  // namespace kob
