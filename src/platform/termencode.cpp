// Cursor moves and pen changes: every way the terminal offers, the shortest taken.
#include "platform/termencode.h"

#include <algorithm>

namespace kob {
namespace {

// A candidate sequence, short enough to stay on the stack.
struct seq {
  char b[24];
  int n = 0;
  void add(char c) { b[n++] = c; }
  void num(int v) {
    char d[4];
    int k = 0;
    do d[k++] = static_cast<char>('0' + v % 10), v /= 10;
    while (v);
    while (k) add(d[--k]);
  }
  // CSI v f, the count left out where it is 1 (its default).
  void csi(int v, char f) {
    add('\x1b');
    add('[');
    if (v != 1) num(v);
    add(f);
  }
  void repeat(char c, int times) {
    for (int i = 0; i < times; ++i) add(c);
  }
  void then(const seq& s) {
    for (int i = 0; i < s.n; ++i) add(s.b[i]);
  }
};

// LF and BS are repeated while that is no longer than the counted form.
constexpr int max_repeat = 3;

const seq& shorter(const seq& a, const seq& b) { return b.n < a.n ? b : a; }

seq cup(int col, int row) {
  seq s;
  s.add('\x1b');
  s.add('[');
  if (row > 0) s.num(row + 1);
  if (col > 0) {
    s.add(';');
    s.num(col + 1);
  }
  s.add('H');
  return s;
}

// Along the row; `trusted`: the column is where the cursor stands (not waiting to wrap).
seq across(int from, bool trusted, int col) {
  seq best;
  best.csi(col + 1, 'G');
  if (trusted && from == col) return seq{};
  if (col == 0) {
    seq cr;
    cr.add('\r');
    best = shorter(best, cr);
  }
  if (trusted && col > from) {
    seq cuf;
    cuf.csi(col - from, 'C');
    best = shorter(best, cuf);
  }
  if (trusted && col < from) {
    seq back;
    if (from - col <= max_repeat)
      back.repeat('\b', from - col);
    else
      back.csi(from - col, 'D');
    best = shorter(best, back);
  }
  return best;
}

// Up or down in the column.
seq down(int from, int row) {
  seq best;
  if (row == from) return best;
  best.csi(row + 1, 'd');
  seq rel;
  if (row > from && row - from <= max_repeat)
    rel.repeat('\n', row - from);
  else if (row > from)
    rel.csi(row - from, 'B');
  else
    rel.csi(from - row, 'A');
  return shorter(best, rel);
}

seq best_move(termcursor from, int col, int row) {
  bool trusted = from.known() && from.col < termcursor::past_end;
  // A step or two back along the row, as typing and erasing take: nothing is shorter.
  if (trusted && from.row == row && col <= from.col && from.col - col <= 2) {
    seq back;
    back.repeat('\b', from.col - col);
    return back;
  }
  seq abs = cup(col, row);
  if (!from.known()) return abs;
  seq rel = down(from.row, row);
  rel.then(across(from.col, trusted, col));
  return shorter(abs, rel);
}

// One SGR sequence built parameter by parameter straight into the frame.
class sgr {
 public:
  explicit sgr(std::string& out) : out_(out) { out_ += "\x1b["; }
  ~sgr() { out_ += 'm'; }
  sgr(const sgr&) = delete;
  sgr& operator=(const sgr&) = delete;
  void param(const char* p) {
    next();
    out_ += p;
  }
  void flags(uint8_t f, const char* blink, const char* underline, const char* reverse) {
    if (f & penflag::blink) param(blink);
    if (f & penflag::underline) param(underline);
    if (f & penflag::reverse) param(reverse);
  }
  void colour(termcolour c, bool background) {
    next();
    sgr_colour(out_, c, background);
  }

 private:
  void next() {
    if (any_) out_ += ';';
    any_ = true;
  }
  std::string& out_;
  bool any_ = false;
};

void whole_pen(std::string& out, const pen& want) {
  sgr s(out);
  s.param("0");
  s.flags(want.flags, "5", "4", "7");
  s.colour(want.fg, false);
  s.colour(want.bg, true);
}

}  // namespace

void move_cursor(std::string& out, termcursor from, int col, int row) {
  seq s = best_move(from, col, row);
  out.append(s.b, static_cast<size_t>(s.n));
}

int move_cost(termcursor from, int col, int row) { return best_move(from, col, row).n; }

void change_pen(std::string& out, const pen& want, const pen& have, bool known) {
  if (known && want == have) return;
  const size_t start = out.size();
  if (known) {
    sgr s(out);
    s.flags(have.flags & ~want.flags, "25", "24", "27");
    s.flags(want.flags & ~have.flags, "5", "4", "7");
    if (!(want.fg == have.fg)) s.colour(want.fg, false);
    if (!(want.bg == have.bg)) s.colour(want.bg, true);
  }
  // Both ways written one after the other, the longer taken out again.
  const size_t mid = out.size();
  whole_pen(out, want);
  if (!known) return;
  if (out.size() - mid < mid - start)
    out.erase(start, mid - start);
  else
    out.resize(mid);
}

}  // namespace kob
