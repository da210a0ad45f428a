// Cell writes of the text screen with the half-cell rule.
#include "platform/textscreen.h"

namespace kob {

void textscreen::break_pair_at(int col, int row) {
  if (!inside(col, row)) return;
  cell& c = cells_[index(col, row)];
  // Only the matching other half goes: a neighbour that is not its partner (after a raw copy
  // put a lone half back) keeps its character.
  if (c.part == half::left && col + 1 < screen_cols) {
    cell& r = cells_[index(col + 1, row)];
    if (r.part == half::right && r.code == c.code) {
      r = cell{' ', r.attr, half::single};
      stamp(index(col + 1, row));
    }
  } else if (c.part == half::right && col > 0) {
    cell& l = cells_[index(col - 1, row)];
    if (l.part == half::left && l.code == c.code) {
      l = cell{' ', l.attr, half::single};
      stamp(index(col - 1, row));
    }
  }
  c.part = half::single;
  if (c.code > 0xFF) c.code = ' ';
  stamp(index(col, row));
}

void textscreen::replace_single(int col, int row, const cell& want) {
  // A single-byte cell has no other half to blank (a line of labels redrawn is all such cells).
  const cell& c = cells_[index(col, row)];
  if (c.part != half::single || c.code > 0xFF) break_pair_at(col, row);
  cells_[index(col, row)] = want;
  stamp(index(col, row));
}

bool textscreen::put_double(int col, int row, uint16_t sjis, uint8_t attr) {
  if (!inside(col, row) || col + 1 >= screen_cols) return false;
  break_pair_at(col, row);
  break_pair_at(col + 1, row);
  cells_[index(col, row)] = cell{sjis, attr, half::left};
  cells_[index(col + 1, row)] = cell{sjis, attr, half::right};
  stamp(index(col, row));
  stamp(index(col + 1, row));
  return true;
}

void textscreen::clear(uint8_t attr) {
  cells_.fill(cell{' ', attr, half::single});
  all_ = ++count_;
}

}  // namespace kob
