// Erasing runs of blanks, on terminals that erase in the pen's colours: fewer bytes than the
// blanks themselves.
#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "platform/termrender.h"

namespace kob {

termrender::blankrun termrender::weigh_blanks(int row, int col, int last,
                                              const std::array<bool, screen_cols>& dirty) const {
  const int base = row * screen_cols;
  const termcolour bg = now_[base + col].p.bg;
  blankrun r;
  while (col + r.n <= last && dirty[col + r.n] && erased_blank(now_[base + col + r.n], bg)) ++r.n;
  // The move on from an erase starts where the blanks begin, never nearer the next cell sent
  // than from where they end: fewer blanks than an erase's own bytes are written (the end of
  // the line is erased in three, any other run in four or more).
  if (r.n < 4 || (r.n == 4 && col + r.n < screen_cols)) return r;
  int next = col + r.n;
  while (next <= last && (!dirty[next] || now_[base + next].cols == 0)) ++next;
  const bool more = next <= last;
  r.to_end = col + r.n == screen_cols && exact_width() && !more;
  const int erase = r.to_end ? 3 : 3 + (r.n < 10 ? 1 : 2);
  const int write = r.n + (more ? move_cost(termcursor{col + r.n, row}, next, row) : 0);
  r.erase = erase + (more ? move_cost(termcursor{col, row}, next, row) : 0) < write;
  return r;
}

void termrender::erase_blanks(int row, int col, const blankrun& r, std::string& out) {
  seqtext s;
  s.add("\x1b[");
  if (!r.to_end) s.num(static_cast<unsigned>(r.n));
  s.add(r.to_end ? 'K' : 'X');
  s.append_to(out);
  // The erased cells show the frame's blanks to any rewrite that follows on the row.
  const int base = row * screen_cols;
  std::copy(now_.begin() + base + col, now_.begin() + base + col + r.n, prev_.begin() + base + col);
}

std::optional<pen> termrender::blank_pen(int first_row, int rows) const {
  // A frame's backgrounds are few: the palette's and the text colours.
  std::vector<std::pair<termcolour, int>> bgs;
  for (int i = first_row * screen_cols; i < (first_row + rows) * screen_cols; ++i) {
    const rcell& c = now_[i];
    if (!erased_blank(c, c.p.bg)) continue;
    auto seen = std::find_if(bgs.begin(), bgs.end(), [&c](const auto& b) { return b.first == c.p.bg; });
    if (seen == bgs.end())
      bgs.emplace_back(c.p.bg, 1);
    else
      ++seen->second;
  }
  auto most = std::max_element(bgs.begin(), bgs.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
  if (most == bgs.end()) return std::nullopt;
  // The foreground of the first character shown on them, which then needs no pen change.
  pen p{pen_known_ ? pen_.fg : most->first, most->first, 0};
  for (int i = first_row * screen_cols; i < (first_row + rows) * screen_cols; ++i)
    if (now_[i].p.bg == p.bg && now_[i].p.flags == 0 && shows_fg(now_[i])) {
      p.fg = now_[i].p.fg;
      break;
    }
  return p;
}

}  // namespace kob
