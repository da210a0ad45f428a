// The frame diff: changed cells, the pen, and the cursor last.
#include "platform/termrender.h"

#include "platform/sjis.h"

namespace kob {
namespace {

constexpr int ncells = screen_cols * screen_rows;

void append_num(std::string& out, int v) { out += std::to_string(v); }

void move_to(std::string& out, int col, int row, int trow) {
  out += "\x1b[";
  if (row == trow) {
    append_num(out, col + 1);
    out += 'G';
    return;
  }
  append_num(out, row + 1);
  out += ';';
  append_num(out, col + 1);
  out += 'H';
}

// Sends only the parts of the pen that changed; turning a flag off needs a full reset.
void set_pen(std::string& out, const pen& want, pen& have, bool& known) {
  if (known && want == have) return;
  bool reset = !known || (have.flags & ~want.flags) != 0;
  std::string params;
  auto add = [&](const char* s) {
    if (!params.empty()) params += ';';
    params += s;
  };
  if (reset) add("0");
  uint8_t on = reset ? want.flags : static_cast<uint8_t>(want.flags & ~have.flags);
  if (on & penflag::blink) add("5");
  if (on & penflag::underline) add("4");
  if (on & penflag::reverse) add("7");
  if (reset || !(want.fg == have.fg)) {
    if (!params.empty()) params += ';';
    sgr_colour(params, want.fg, false);
  }
  if (reset || !(want.bg == have.bg)) {
    if (!params.empty()) params += ';';
    sgr_colour(params, want.bg, true);
  }
  out += "\x1b[";
  out += params;
  out += 'm';
  have = want;
  known = true;
}

// DECSCUSR: a block for the overwrite cursor, an underline for the few-line insert cursor.
int cursor_style(const cursorstate& c) {
  bool block = c.bottom - c.top + 1 > 8;
  if (block) return c.blink ? 1 : 2;
  return c.blink ? 3 : 4;
}

}  // namespace

void termrender::frame(const textscreen& scr, const graphics& gr, std::string& out) {
  render_cells(scr, gr, bg_, opts, now_);
  if (!valid_) {
    out += "\x1b[0m\x1b[H\x1b[2J";
    pen_known_ = false;
    tcol_ = 0;
    trow_ = 0;
  }
  send_cells(out);
  send_cursor(scr.cursor, out);
  prev_ = now_;
  valid_ = true;
}

void termrender::send_cells(std::string& out) {
  std::array<bool, ncells> dirty{};
  for (int i = 0; i < ncells; ++i) dirty[i] = !valid_ || !(now_[i] == prev_[i]);
  // A double-byte character is sent whole, and overwriting either half of one the terminal
  // shows clears all of it there: both cells of an old or new pair go together.
  for (int i = 0; i < ncells; ++i) {
    if (i % screen_cols == screen_cols - 1) continue;
    if ((now_[i].cols == 2 || prev_[i].cols == 2) && (dirty[i] || dirty[i + 1]))
      dirty[i] = dirty[i + 1] = true;
  }
  for (int i = ncells - 2; i >= 0; --i) {
    if (i % screen_cols == screen_cols - 1) continue;
    if ((now_[i].cols == 2 || prev_[i].cols == 2) && (dirty[i] || dirty[i + 1]))
      dirty[i] = dirty[i + 1] = true;
  }
  for (int i = 0; i < ncells; ++i) {
    const rcell& c = now_[i];
    if (!dirty[i] || c.cols == 0) continue;
    int col = i % screen_cols, row = i / screen_cols;
    if (col != tcol_ || row != trow_) move_to(out, col, row, trow_);
    set_pen(out, c.p, pen_, pen_known_);
    utf8_append(out, c.ch);
    for (int i = 0; i < c.pad; ++i) utf8_append(out, c.padch);
    tcol_ = col + c.cols;
    trow_ = row;
  }
}

void termrender::send_cursor(const cursorstate& want, std::string& out) {
  if (want.shown && (tcol_ != want.col || trow_ != want.row)) {
    out += "\x1b[";
    append_num(out, want.row + 1);
    out += ';';
    append_num(out, want.col + 1);
    out += 'H';
    tcol_ = want.col;
    trow_ = want.row;
  }
  if (!cursor_known_ || cursor_style(want) != cursor_style(cursor_)) {
    out += "\x1b[";
    append_num(out, cursor_style(want));
    out += " q";
  }
  if (!cursor_known_ || want.shown != cursor_.shown) out += want.shown ? "\x1b[?25h" : "\x1b[?25l";
  cursor_ = want;
  cursor_known_ = true;
}

}  // namespace kob
