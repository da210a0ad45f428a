// Cursor moves and pen changes: every way the terminal offers, the shortest taken.
#include "platform/termencode.h"

#include <algorithm>

namespace kob {
namespace {

// LF and BS are repeated while that is no longer than the counted form.
constexpr int max_repeat = 3;

int digits(int v) { return v < 10 ? 1 : v < 100 ? 2 : 3; }
// CSI v f, the count left out where it is 1 (its default).
int csi_bytes(int v) { return 3 + (v != 1 ? digits(v) : 0); }

// One way along a row or a column, its bytes counted before any is written: a move's ways are
// weighed by their counts and only the one taken is written.
enum class way : uint8_t { none, cha, cr, cuf, bs, cub, vpa, lf, cud, cuu };
struct step {
  way how = way::none;
  int n = 0;
  int bytes = 0;
};

step counted(way how, int n) { return step{how, n, csi_bytes(n)}; }
step repeated(way how, int n) { return step{how, n, n}; }
// The second where it is shorter, else the first.
step shorter(const step& a, const step& b) { return b.bytes < a.bytes ? b : a; }

// Along the row; `trusted`: the column is where the cursor stands (not waiting to wrap).
step across(int from, bool trusted, int col) {
  if (trusted && from == col) return step{};
  step best = counted(way::cha, col + 1);
  if (col == 0) best = shorter(best, repeated(way::cr, 1));
  if (trusted && col > from) best = shorter(best, counted(way::cuf, col - from));
  if (trusted && col < from)
    best = shorter(best, from - col <= max_repeat ? repeated(way::bs, from - col) : counted(way::cub, from - col));
  return best;
}

// Up or down in the column.
step down(int from, int row) {
  if (row == from) return step{};
  step rel = row > from && row - from <= max_repeat ? repeated(way::lf, row - from)
             : row > from                          ? counted(way::cud, row - from)
                                                   : counted(way::cuu, from - row);
  return shorter(counted(way::vpa, row + 1), rel);
}

// CUP, the row left out on the top row and the column in the first column; or a step up or down
// and one along the row.
struct cursormove {
  bool cup = false;
  int col = 0, row = 0;
  step v, h;
  int bytes() const {
    if (!cup) return v.bytes + h.bytes;
    return 3 + (row > 0 ? digits(row + 1) : 0) + (col > 0 ? 1 + digits(col + 1) : 0);
  }
};

cursormove best_move(termcursor from, int col, int row) {
  bool trusted = from.known() && from.col < termcursor::past_end;
  // A step or two back along the row, as typing and erasing take: nothing is shorter.
  if (trusted && from.row == row && col <= from.col && from.col - col <= 2)
    return cursormove{false, col, row, step{}, repeated(way::bs, from.col - col)};
  cursormove abs{true, col, row, step{}, step{}};
  if (!from.known()) return abs;
  cursormove rel{false, col, row, down(from.row, row), across(from.col, trusted, col)};
  return rel.bytes() < abs.bytes() ? rel : abs;
}

// A move's bytes.
void write_csi(seqtext& s, int v, char f) {
  s.add('\x1b');
  s.add('[');
  if (v != 1) s.num(static_cast<unsigned>(v));
  s.add(f);
}

void write_step(seqtext& s, const step& st) {
  auto repeat = [&s](char c, int times) {
    for (int i = 0; i < times; ++i) s.add(c);
  };
  switch (st.how) {
    case way::none: return;
    case way::cha: return write_csi(s, st.n, 'G');
    case way::cr: return s.add('\r');
    case way::cuf: return write_csi(s, st.n, 'C');
    case way::bs: return repeat('\b', st.n);
    case way::cub: return write_csi(s, st.n, 'D');
    case way::vpa: return write_csi(s, st.n, 'd');
    case way::lf: return repeat('\n', st.n);
    case way::cud: return write_csi(s, st.n, 'B');
    case way::cuu: return write_csi(s, st.n, 'A');
  }
}

// One SGR sequence built parameter by parameter.
class sgr {
 public:
  explicit sgr(seqtext& out) : out_(out) { out_.add("\x1b["); }
  ~sgr() { out_.add('m'); }
  sgr(const sgr&) = delete;
  sgr& operator=(const sgr&) = delete;
  void param(const char* p) {
    next();
    out_.add(p);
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
    if (any_) out_.add(';');
    any_ = true;
  }
  seqtext& out_;
  bool any_ = false;
};

void whole_pen(seqtext& out, const pen& want) {
  sgr s(out);
  s.param("0");
  s.flags(want.flags, "5", "4", "7");
  s.colour(want.fg, false);
  s.colour(want.bg, true);
}

}  // namespace

void move_cursor(std::string& out, termcursor from, int col, int row) {
  const cursormove m = best_move(from, col, row);
  seqtext s;
  if (m.cup) {
    s.add("\x1b[");
    if (row > 0) s.num(static_cast<unsigned>(row + 1));
    if (col > 0) {
      s.add(';');
      s.num(static_cast<unsigned>(col + 1));
    }
    s.add('H');
  }
  write_step(s, m.v);
  write_step(s, m.h);
  s.append_to(out);
}

int move_cost(termcursor from, int col, int row) { return best_move(from, col, row).bytes(); }

void change_pen(std::string& out, const pen& want, const pen& have, bool known) {
  if (known && want == have) return;
  seqtext whole;
  whole_pen(whole, want);
  if (!known) return whole.append_to(out);
  // Both ways made, the shorter sent (what differs where they are as long).
  seqtext diff;
  {
    sgr s(diff);
    s.flags(have.flags & ~want.flags, "25", "24", "27");
    s.flags(want.flags & ~have.flags, "5", "4", "7");
    if (!(want.fg == have.fg)) s.colour(want.fg, false);
    if (!(want.bg == have.bg)) s.colour(want.bg, true);
  }
  (whole.n < diff.n ? whole : diff).append_to(out);
}

}  // namespace kob
