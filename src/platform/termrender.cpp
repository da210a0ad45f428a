// The frame diff: changed cells, the pen, and the cursor last.
#include "platform/termrender.h"

#include <algorithm>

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

// How far a band of rows may have moved for the terminal to be asked to move it.
constexpr int max_scroll = 4;
// Rows that must change in place before a scroll is looked for.
constexpr int scroll_min_rows = 2;
// What the margins and the line move cost, in cells' worth of bytes.
constexpr int scroll_cost = 20;
// What a row the terminal has just blanked by a scroll holds as far as the frame knows: no cell
// is ever this, so all of it is sent.
constexpr rcell unknown_cell{0xFFFFFFFF, 1, 0, U' ', {}};

bool same_row(const rframe& a, int ra, const rframe& b, int rb) {
  for (int col = 0; col < screen_cols; ++col)
    if (!(a[ra * screen_cols + col] == b[rb * screen_cols + col])) return false;
  return true;
}

uint64_t row_hash(const rframe& f, int row) {
  uint64_t h = 1469598103934665603ULL;  // FNV-1a
  auto mix = [&h](uint64_t v) { h = (h ^ v) * 1099511628211ULL; };
  for (int col = 0; col < screen_cols; ++col) {
    const rcell& c = f[row * screen_cols + col];
    mix(c.ch);
    mix(c.cols | c.pad << 8 | uint64_t{c.p.flags} << 16);
    mix(c.padch);
    mix(c.p.fg.value | uint64_t{c.p.fg.indexed} << 32 | uint64_t{c.p.fg.ansi} << 33 | uint64_t{c.p.fg.eight} << 34);
    mix(c.p.bg.value | uint64_t{c.p.bg.indexed} << 32 | uint64_t{c.p.bg.ansi} << 33 | uint64_t{c.p.bg.eight} << 34);
  }
  return h;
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
  std::array<bool, screen_rows> rows{};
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
    render_row(scr, gr, row, visit);
    rows[row] = true;
  }
  now_hash_ = prev_hash_;  // a row not rendered shows what the terminal shows
  for (int row = 0; row < screen_rows; ++row)
    if (rows[row]) now_hash_[row] = row_hash(now_, row);
  if (valid_) scroll(rows, out);
  for (int row = 0; row < screen_rows; ++row)
    if (rows[row]) send_row(row, out);
  send_cursor(scr.cursor, out);
  scr_of_ = &scr;
  gr_of_ = &gr;
  opts_of_ = opts;
  scr_seen_ = scr.changes();
  gr_seen_ = gr.changes();
  valid_ = true;
}

void termrender::render_row(const textscreen& scr, const graphics& gr, int row,
                            const std::array<bool, screen_cols>& visit) {
  for (int col = 0; col < screen_cols; ++col) {
    if (!visit[col]) continue;
    render_cell(scr, gr, bg_, opts, row * screen_cols + col, now_);
    ++visited_;
  }
}

void termrender::scroll(std::array<bool, screen_rows>& rows, std::string& out) {
  const std::array<uint64_t, screen_rows>& now_hash = now_hash_;
  int changed = 0;
  for (int row = 0; row < screen_rows; ++row)
    if (now_hash[row] != prev_hash_[row]) ++changed;
  if (changed < scroll_min_rows) return;
  // The cells each row sends in place, summed from the top.
  std::array<int, screen_rows + 1> sends{};
  for (int row = 0; row < screen_rows; ++row) {
    int n = 0;
    if (now_hash[row] != prev_hash_[row])
      for (int col = 0; col < screen_cols; ++col)
        n += now_[row * screen_cols + col] == prev_[row * screen_cols + col] ? 0 : 1;
    sends[row + 1] = sends[row] + n;
  }
  // A move saves at most the cells sent in place less its own cost: fewer, and no band is
  // looked for (a key's frame, whose few changed rows would be held against every blank row).
  if (sends[screen_rows] <= scroll_cost + screen_cols) return;
  // The band that saves most: a run of rows that show what the terminal has k rows away, moved
  // by the terminal, against its rows sent in place; the rows the move blanks are sent whole.
  int best_gain = 0, best_k = 0, best_top = 0, best_bottom = -1;
  for (int k = -max_scroll; k <= max_scroll; ++k) {
    if (k == 0) continue;
    int run = -1;
    for (int row = 0; row <= screen_rows; ++row) {
      int from = row + k;
      bool moved = row < screen_rows && from >= 0 && from < screen_rows &&
                   now_hash[row] == prev_hash_[from] && same_row(now_, row, prev_, from);
      if (moved) {
        if (run < 0) run = row;
        continue;
      }
      if (run >= 0) {
        int top = k > 0 ? run : run + k, bottom = k > 0 ? row - 1 + k : row - 1;
        int gain = sends[bottom + 1] - sends[top] - scroll_cost - (k > 0 ? k : -k) * screen_cols;
        if (gain > best_gain) best_gain = gain, best_k = k, best_top = run, best_bottom = row - 1;
      }
      run = -1;
    }
  }
  if (best_gain <= 0) return;
  // Up: the band's rows come from k rows below; the margins take in where they came from.
  int k = best_k, top = k > 0 ? best_top : best_top + k, bottom = k > 0 ? best_bottom + k : best_bottom;
  out += "\x1b[";
  append_num(out, top + 1);
  out += ';';
  append_num(out, bottom + 1);
  out += 'r';
  move_to(out, 0, top, -1);
  out += "\x1b[";
  append_num(out, k > 0 ? k : -k);
  out += k > 0 ? 'M' : 'L';
  out += "\x1b[r";  // the margins off, the cursor home
  tcol_ = 0;
  trow_ = 0;
  auto row_of = [this](int row) { return prev_.begin() + row * screen_cols; };
  if (k > 0) {
    std::copy(row_of(top + k), row_of(bottom + 1), row_of(top));
    std::copy(prev_hash_.begin() + top + k, prev_hash_.begin() + bottom + 1, prev_hash_.begin() + top);
    std::fill(row_of(bottom + 1 - k), row_of(bottom + 1), unknown_cell);
  } else {
    std::copy_backward(row_of(top), row_of(bottom + 1 + k), row_of(bottom + 1));
    std::copy_backward(prev_hash_.begin() + top, prev_hash_.begin() + bottom + 1 + k, prev_hash_.begin() + bottom + 1);
    std::fill(row_of(top), row_of(top - k), unknown_cell);
  }
  for (int row = top; row <= bottom; ++row) rows[row] = true;
}

void termrender::send_row(int row, std::string& out) {
  const int base = row * screen_cols;
  std::array<bool, screen_cols> dirty{};
  bool any = false;
  for (int col = 0; col < screen_cols; ++col) {
    int i = base + col;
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
  std::copy(now_.begin() + base, now_.begin() + base + screen_cols, prev_.begin() + base);
  prev_hash_[row] = now_hash_[row];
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
