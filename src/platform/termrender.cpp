// The frame diff: changed cells, the pen, and the cursor last.
#include "platform/termrender.h"

#include "platform/sjis.h"

namespace kob {
namespace {

void append_num(std::string& out, int v) { append_decimal(out, static_cast<unsigned>(v)); }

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
  bool all = !valid_ || scr_of_ != &scr || gr_of_ != &gr || !(opts == opts_of_) ||
             gr.look_changed(gr_seen_);
  bool layer = gr.shown();
  if (layer) bg_.update(gr);
  if (!valid_) {
    out += "\x1b[0m\x1b[H\x1b[2J";
    pen_known_ = false;
    tcol_ = 0;
    trow_ = 0;
  }
  visited_ = 0;
  bool text_news = all || scr.changes() != scr_seen_;
  bool dot_news = layer && (all || gr.changes() != gr_seen_);
  for (int row = 0; (text_news || dot_news) && row < screen_rows; ++row) {
    bool text = text_news && (all || scr.row_changed(row, scr_seen_));
    bool dots = dot_news && (all || gr.row_dots_changed(row, gr_seen_));
    if (!text && !dots) continue;
    std::array<bool, screen_cols> visit{};
    const int base = row * screen_cols;
    for (int col = 0; col < screen_cols; ++col) {
      int idx = base + col;
      if (all || (dots && gr.dots_changed(idx, gr_seen_))) visit[col] = true;
      if (!text || all || !scr.changed(idx, scr_seen_)) continue;
      // A cell's look also depends on its neighbours within a pair: the left half reads its
      // partner, the right half the left half's look.
      visit[col] = true;
      if (col > 0 && scr.at(idx - 1).part == half::left) visit[col - 1] = true;
      if (col + 1 < screen_cols && scr.at(idx + 1).part == half::right) visit[col + 1] = true;
    }
    send_row(scr, gr, row, visit, out);
  }
  send_cursor(scr.cursor, out);
  scr_of_ = &scr;
  gr_of_ = &gr;
  opts_of_ = opts;
  scr_seen_ = scr.changes();
  gr_seen_ = gr.changes();
  valid_ = true;
}

void termrender::send_row(const textscreen& scr, const graphics& gr, int row,
                          const std::array<bool, screen_cols>& visit, std::string& out) {
  const int base = row * screen_cols;
  std::array<bool, screen_cols> dirty{};
  bool any = false;
  for (int col = 0; col < screen_cols; ++col) {
    if (!visit[col]) continue;
    int i = base + col;
    render_cell(scr, gr, bg_, opts, i, now_);
    ++visited_;
    dirty[col] = !valid_ || !(now_[i] == prev_[i]);
    any = any || dirty[col];
  }
  if (any) {
    // A double-byte character is sent whole, and overwriting either half of one the terminal
    // shows clears all of it there: both cells of an old or new pair go together.
    auto pair = [&](int col) {
      int i = base + col;
      if ((now_[i].cols == 2 || prev_[i].cols == 2) && (dirty[col] || dirty[col + 1]))
        dirty[col] = dirty[col + 1] = true;
    };
    for (int col = 0; col < screen_cols - 1; ++col) pair(col);
    for (int col = screen_cols - 2; col >= 0; --col) pair(col);
    for (int col = 0; col < screen_cols; ++col) {
      const rcell& c = now_[base + col];
      if (!dirty[col] || c.cols == 0) continue;
      if (col != tcol_ || row != trow_) move_to(out, col, row, trow_);
      set_pen(out, c.p, pen_, pen_known_);
      utf8_append(out, c.ch);
      for (int k = 0; k < c.pad; ++k) utf8_append(out, c.padch);
      tcol_ = col + c.cols;
      trow_ = row;
    }
  }
  for (int col = 0; col < screen_cols; ++col)
    if (visit[col]) prev_[base + col] = now_[base + col];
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
