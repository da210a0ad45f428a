// The frame diff: changed cells, the pen, and the cursor last.
#include "platform/termrender.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

#include "platform/sjis.h"

namespace kob {
namespace {

void append_num(std::string& out, int v) { append_decimal(out, static_cast<unsigned>(v)); }

// A cell's character into the frame: most are ASCII, a byte each. Every cell sent comes
// through here, so it stays within the loops that send them.
[[gnu::always_inline]] inline void put_char(std::string& out, char32_t u) {
  if (u < 0x80)
    out += static_cast<char>(u);
  else
    utf8_append(out, u);
}

// The bytes of a cell's text as UTF-8.
int utf8_size(char32_t u) { return u < 0x80 ? 1 : u < 0x800 ? 2 : u < 0x10000 ? 3 : 4; }
int text_size(const rcell& c) { return utf8_size(c.ch) + c.pad * utf8_size(c.padch); }

// How far a band of rows may have moved for the terminal to be asked to move it.
constexpr int max_scroll = 4;
// Rows that must change in place before a scroll is looked for.
constexpr int scroll_min_rows = 2;
// The least the margins and the line move take, and about what a move to a run of changed
// cells takes.
constexpr int scroll_bytes = 14;
// No move takes more ("\x1b[25;80H").
constexpr int longest_move = 8;
constexpr int move_bytes = 4;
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
  if (all) style_.update(gr, opts);
  if (!valid_) {
    out += "\x1b[0m\x1b[H\x1b[2J";
    pen_known_ = false;
    at_ = termcursor{0, 0};
  }
  visited_ = 0;
  bool text_news = all || scr.changes() != scr_seen_;
  bool dot_news = layer && (all || gr.changes() != gr_seen_);
  std::array<bool, screen_rows> rows{};
  for (int row = 0; (text_news || dot_news) && row < screen_rows; ++row) {
    bool text = text_news && (all || scr.row_changed(row, scr_seen_));
    bool dots = dot_news && (all || gr.row_dots_changed(row, gr_seen_));
    if (!text && !dots) continue;
    std::array<bool, screen_cols>& visit = visit_[row];
    visit.fill(false);
    colspan& span = visit_span_[row];
    span = colspan{};
    auto mark = [&](int col) {
      visit[col] = true;
      span.first = std::min(span.first, col);
      span.last = std::max(span.last, col);
    };
    const int base = row * screen_cols;
    for (int col = 0; all && col < screen_cols; ++col) mark(col);
    for (int col = 0; !all && dots && col < screen_cols; ++col)
      if (gr.dots_changed(base + col, gr_seen_)) mark(col);
    for (int col = 0; !all && text && col < screen_cols; ++col) {
      int idx = base + col;
      if (!scr.changed(idx, scr_seen_)) continue;
      // A cell's look also depends on its neighbours within a pair: the left half reads its
      // partner, the right half the left half's look.
      mark(col);
      if (col > 0 && scr.at(idx - 1).part == half::left) mark(col - 1);
      if (col + 1 < screen_cols && scr.at(idx + 1).part == half::right) mark(col + 1);
    }
    render_row(scr, gr, row, visit);
    rows[row] = true;
  }
  // A band needs rows that changed, and only rendered rows can have: with fewer, or where no
  // changed row shows what the terminal has a few rows away, no hashes.
  const bool search =
      valid_ && std::count(rows.begin(), rows.end(), true) >= scroll_min_rows && band_may_pay(rows);
  for (int row = 0; search && row < screen_rows; ++row)
    if (prev_hash_[row] == hash_unknown) prev_hash_[row] = row_hash(prev_, row);
  now_hash_ = prev_hash_;  // a row not rendered shows what the terminal shows
  for (int row = 0; row < screen_rows; ++row)
    if (rows[row]) now_hash_[row] = search ? row_hash(now_, row) : hash_unknown;
  band b = search ? find_band() : band{};
  for (int row = 0; row < screen_rows; ++row) {
    if (b.k != 0 && row == b.top) {
      send_band(b, rows, out);
      row = b.bottom;
      continue;
    }
    if (rows[row]) send_row(row, out);
  }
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
    render_cell(scr, gr, bg_, opts, style_, row * screen_cols + col, now_);
    ++visited_;
  }
}

bool termrender::band_may_pay(const std::array<bool, screen_rows>& rows) const {
  for (int row = 0; row < screen_rows; ++row) {
    if (!rows[row]) continue;
    bool changed = false;
    for (int col = visit_span_[row].first; !changed && col <= visit_span_[row].last; ++col)
      changed = visit_[row][col] && !(now_[row * screen_cols + col] == prev_[row * screen_cols + col]);
    // Rows of other content mostly differ in their first cells: each look ends there.
    for (int k = -max_scroll; changed && k <= max_scroll; ++k)
      if (k != 0 && row + k >= 0 && row + k < screen_rows && same_row(now_, row, prev_, row + k)) return true;
  }
  return false;
}

termrender::band termrender::find_band() const {
  int changed = 0;
  for (int row = 0; row < screen_rows; ++row)
    if (now_hash_[row] != prev_hash_[row]) ++changed;
  if (changed < scroll_min_rows) return {};
  // About the bytes each row sends in place (its changed cells, a move before each run of
  // them), summed from the top.
  std::array<int, screen_rows + 1> sends{};
  for (int row = 0; row < screen_rows; ++row) {
    int n = 0;
    bool before = false;
    // Only a visited cell can differ from what the terminal shows.
    if (now_hash_[row] != prev_hash_[row])
      for (int col = visit_span_[row].first; col <= visit_span_[row].last; ++col) {
        bool changed = visit_[row][col] && !(now_[row * screen_cols + col] == prev_[row * screen_cols + col]);
        n += changed ? (before ? 1 : 1 + move_bytes) : 0;
        before = changed;
      }
    sends[row + 1] = sends[row] + n;
  }
  // A move blanks at least a row, sent whole, beside its margins: a frame whose rows in place
  // take fewer bytes than that looks for no band (a key's frame, whose few changed rows would
  // be held against every blank row).
  if (sends[screen_rows] <= scroll_bytes + screen_cols) return {};
  // The run of rows that show what the terminal has k rows away whose cells in place are the
  // most; whether moving them is cheaper is for the bytes of both ways to tell.
  band best;
  int best_saved = 0;
  auto hashes_match = [this](int row, int k) {
    int from = row + k;
    return from >= 0 && from < screen_rows && now_hash_[row] == prev_hash_[from];
  };
  for (int k = -max_scroll; k <= max_scroll; ++k) {
    if (k == 0) continue;
    for (int top = 0; top < screen_rows;) {
      if (!hashes_match(top, k)) {
        ++top;
        continue;
      }
      int end = top;
      while (end < screen_rows && hashes_match(end, k)) ++end;
      // Rows whose hashes match, then cell by cell: only where their rows in place would send
      // more than the best band so far (not the unchanged blank rows, which match one another).
      if (sends[end] - sends[top] > best_saved) {
        int run = -1;
        for (int row = top; row <= end; ++row) {
          if (row < end && same_row(now_, row, prev_, row + k)) {
            if (run < 0) run = row;
            continue;
          }
          if (run >= 0 && sends[row] - sends[run] > best_saved) {
            best_saved = sends[row] - sends[run];
            // Up: the band's rows come from k rows below; the margins take in where they came from.
            best = k > 0 ? band{k, run, row - 1 + k} : band{k, run + k, row - 1};
          }
          run = -1;
        }
      }
      top = end;
    }
  }
  return best;
}

void termrender::send_band(const band& b, std::array<bool, screen_rows>& rows, std::string& out) {
  const auto first = prev_.begin() + b.top * screen_cols, last = prev_.begin() + (b.bottom + 1) * screen_cols;
  std::vector<rcell> shown(first, last);
  const std::array<uint64_t, screen_rows> shown_hash = prev_hash_;
  const termcursor at = at_;
  const pen p = pen_;
  const bool p_known = pen_known_;
  std::string in_place;
  for (int row = b.top; row <= b.bottom; ++row)
    if (rows[row]) send_row(row, in_place);
  // Either way the terminal ends up showing the band's rows of this frame; only the pen and
  // the cursor differ.
  const termcursor in_place_at = at_;
  const pen in_place_pen = pen_;
  const bool in_place_known = pen_known_;
  std::copy(shown.begin(), shown.end(), first);
  prev_hash_ = shown_hash;
  at_ = at;
  pen_ = p;
  pen_known_ = p_known;
  std::string moved;
  scroll(b, rows, moved);
  for (int row = b.top; row <= b.bottom; ++row) send_row(row, moved);
  if (moved.size() < in_place.size()) {
    out += moved;
    return;
  }
  out += in_place;
  at_ = in_place_at;
  pen_ = in_place_pen;
  pen_known_ = in_place_known;
}

void termrender::scroll(const band& b, std::array<bool, screen_rows>& rows, std::string& out) {
  const int k = b.k, top = b.top, bottom = b.bottom;
  const int fresh = k > 0 ? bottom + 1 - k : top;  // the first of the rows the move blanks
  // The lines the move blanks take the pen's colours on most terminals, beyond the screen's
  // columns too (where nothing is ever sent): on a terminal as wide as the screen that erases in
  // the pen's colours, the colours of most of their blanks, which need no sending then; else
  // the terminal's own colours, as the clear left them.
  std::optional<pen> blank = opts.bce && exact_width() ? blank_pen(fresh, std::abs(k)) : std::nullopt;
  if (blank) {
    set_pen(*blank, out);
  } else {
    out += "\x1b[m";
    pen_known_ = false;
  }
  out += "\x1b[";
  append_num(out, top + 1);
  out += ';';
  append_num(out, bottom + 1);
  out += 'r';
  // The margins put the cursor home.
  move_cursor(out, termcursor{0, 0}, 0, top);
  out += "\x1b[";
  if (std::abs(k) != 1) append_num(out, std::abs(k));
  out += k > 0 ? 'M' : 'L';
  out += "\x1b[r";  // the margins off, the cursor home
  at_ = termcursor{0, 0};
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
  for (int i = fresh * screen_cols; blank && i < (fresh + std::abs(k)) * screen_cols; ++i)
    if (erased_blank(now_[i], blank->bg)) prev_[i] = now_[i];
  for (int row = top; row <= bottom; ++row) {
    rows[row] = true;
    visit_[row].fill(true);
    visit_span_[row] = colspan{0, screen_cols - 1};
  }
}

inline pen termrender::pen_for(int row, int col, int last, const std::array<bool, screen_cols>& dirty) const {
  const int base = row * screen_cols;
  const rcell& c = now_[base + col];
  pen want = c.p;
  if (pen_known_ && !shows_fg(c)) {
    want.fg = pen_.fg;
    if (!(want.bg == pen_.bg) || want.flags != pen_.flags)
      for (int next = col + c.cols; next <= last; ++next) {
        const rcell& n = now_[base + next];
        if (!dirty[next] || n.cols == 0 || !shows_fg(n)) continue;
        want.fg = n.p.fg;
        break;
      }
  }
  return want;
}

void termrender::send_row(int row, std::string& out) {
  const int base = row * screen_cols;
  // Only the visited cells can differ from what the terminal shows: the work is theirs and
  // that of the pairs they reach, first to last of the cells sent.
  const colspan v = valid_ ? visit_span_[row] : colspan{0, screen_cols - 1};
  std::array<bool, screen_cols> dirty{};
  int first = screen_cols, last = -1;
  // Whether a cell of the span or the one before it begins a pair, old or new.
  bool pairs = v.first > 0 && (now_[base + v.first - 1].cols == 2 || prev_[base + v.first - 1].cols == 2);
  for (int col = v.first; col <= v.last; ++col) {
    int i = base + col;
    dirty[col] = !valid_ || (visit_[row][col] && !(now_[i] == prev_[i]));
    if (dirty[col]) first = std::min(first, col), last = col;
    pairs = pairs || now_[i].cols == 2 || prev_[i].cols == 2;
  }
  // A double-byte character is sent whole, and overwriting either half of one the terminal
  // shows clears all of it there: both cells of an old or new pair go together, a pair
  // reaching the next (rightwards, then leftwards). Where no cell from before the first to the
  // last of those sent begins a pair, old or new, none can join them (a line of labels).
  if (last >= 0) {
    auto pair = [&](int col) {
      int i = base + col;
      if ((dirty[col] || dirty[col + 1]) && (now_[i].cols == 2 || prev_[i].cols == 2))
        dirty[col] = dirty[col + 1] = true;
    };
    for (int col = std::max(first - 1, 0); pairs && col < screen_cols - 1 && col <= last; ++col) {
      pair(col);
      if (dirty[col + 1]) last = std::max(last, col + 1);
    }
    for (int col = std::min(last, screen_cols - 2); pairs && col >= 0 && col >= first - 1; --col) {
      pair(col);
      if (dirty[col]) first = std::min(first, col);
    }
    int written_blanks_to = 0;  // a run of blanks found better written is not weighed again
    for (int col = first; col <= last; ++col) {
      const rcell& c = now_[base + col];
      if (!dirty[col] || c.cols == 0) continue;
      if (!(at_ == termcursor{col, row}) && !(at_.row == row && rewrite_to(col, out)))
        move_cursor(out, at_, col, row);
      at_ = termcursor{col, row};
      if (opts.bce && col >= written_blanks_to && erased_blank(c, c.p.bg)) {
        const blankrun r = weigh_blanks(row, col, last, dirty);
        if (r.erase) {
          set_pen(pen_for(row, col, last, dirty), out);
          erase_blanks(row, col, r, out);
          col += r.n - 1;
          continue;
        }
        written_blanks_to = col + r.n;
      }
      send_cell(c, pen_for(row, col, last, dirty), out);
    }
  }
  // The cells outside the span already show what the frame holds.
  const auto from = now_.begin() + base;
  if (v.first <= v.last) std::copy(from + v.first, from + v.last + 1, prev_.begin() + base + v.first);
  prev_hash_[row] = now_hash_[row];
}

bool termrender::rewrite_to(int col, std::string& out) {
  if (!at_.known() || at_.col >= col || !pen_known_) return false;
  const int base = at_.row * screen_cols;
  int bytes = 0;
  for (int c = at_.col; c < col;) {
    const rcell& cell = prev_[base + c];
    bool same_pen = cell.p == pen_ || (!shows_fg(cell) && cell.p.bg == pen_.bg && cell.p.flags == pen_.flags);
    if (cell.cols == 0 || c + cell.cols > col || !same_pen) return false;
    bytes += text_size(cell);
    if (bytes > longest_move) return false;
    c += cell.cols;
  }
  if (bytes > move_cost(at_, col, at_.row)) return false;
  for (int c = at_.col; c < col;) {
    const rcell& cell = prev_[base + c];
    put_char(out, cell.ch);
    for (int k = 0; k < cell.pad; ++k) put_char(out, cell.padch);
    c += cell.cols;
  }
  return true;
}

void termrender::change_pen_to(const pen& p, std::string& out) {
  change_pen(out, p, pen_, pen_known_);
  pen_ = p;
  pen_known_ = true;
}

void termrender::send_cell(const rcell& c, const pen& p, std::string& out) {
  set_pen(p, out);
  put_char(out, c.ch);
  for (int k = 0; k < c.pad; ++k) put_char(out, c.padch);
  at_.col += c.cols;
}

void termrender::send_cursor(const cursorstate& want, std::string& out) {
  if (want.shown && !(at_ == termcursor{want.col, want.row})) {
    move_cursor(out, at_, want.col, want.row);
    at_ = termcursor{want.col, want.row};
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
