// The function-key label line.
#include "frame/fkeyline.h"

#include <array>

#include "platform/devices.h"

namespace kob {
namespace {

// Each line: labels of 8, 8, 8, 8 and 7 columns, a mark at columns 40 and 41, five more labels.
constexpr std::array<fkeylabels, fkey_sets> labels = {{
    {"1Call j 2His  j 3My   j 4MyNo j 5Freq j116Mode j 7QRA  j 8QTH  j 9QSL  j 0CSD  j",
     "1Def. s 2Time s 3User s 4QTH  s 5 ﾃｲｾｲ aa6 ﾊﾟｯｸ  7 ﾏﾙﾁ   8ｺﾌﾟﾛｾｽ 9LOG  m 0App. H"},
    {"1 Ret.  2 Ret.  3 Ret.  4 Ret.  5 Ret. 226 Ret.  7 Ret.  8 Ret.  9 Ret.  0 Ret. ",
     "1 Ret.  2 Ret.  3 Ret.  4 Ret.  5 Ret. bb6 Ret.  7 Ret.  8 Ret.  9 Ret.  0 Ret. "},
    {"1Call j 2His  j 3My   j 4MyNo j 5Freq j336Mode j 7QRA  j 8QTH  j 9QSL  j 0CSD  j",
     "1       2       3User s 4QTH  s 5      cc6       7       8       9       0      "},
    {"1 set   2 set   3 set   4 set   5 set  446 set   7 set   8 set   9 set   0 set  ",
     "1 set   2 set   3 set   4 set   5 set  dd6 set   7 set   8 set   9 set   0 set  "},
    {"1       2       3       4       5      556       7       8       9       0      ",
     "1       2       3       4       5      ee6       7       8       9       0      "},
}};

constexpr const char* cwline_start =
    "1       2       3       4       5      ZZ6       7       8       9       0 Term ";

int current_set(const framectx& k) {
  return k.frame().keyset >= 0 && k.frame().keyset < fkey_sets ? k.frame().keyset : 0;
}

// Each label is a key cap of seven columns in reverse; the column after it is the gap (for the
// fifth, the mark). The mark stays in the cells, where the idle service reads it, but is not
// shown: it is for the program, not for the operator.
constexpr int cap_starts[] = {0, 8, 16, 24, 32, 41, 49, 57, 65, 73};
constexpr int cap_width = 7;

constexpr uint8_t keyline_attr(int col) {
  if (col == fkey_markcol || col == fkey_markcol + 1)
    return static_cast<uint8_t>(attr_white & ~attrbit::visible);
  for (int start : cap_starts)
    if (col >= start && col < start + cap_width) return static_cast<uint8_t>(attr_white | attrbit::reverse);
  return attr_white;
}

// Made when the program is compiled: the line is drawn again at each change of SHIFT.
constexpr std::array<uint8_t, screen_cols> keyline_attrs = [] {
  std::array<uint8_t, screen_cols> a{};
  for (int c = 0; c < screen_cols; ++c) a[static_cast<size_t>(c)] = keyline_attr(c);
  return a;
}();

// The line where it is kept (the tables, the CW line of the frame): the line is drawn and
// checked at each change of SHIFT, without a copy.
std::string_view current_line(const framectx& k, bool shift) {
  int set = current_set(k);
  if (shift) return labels[set].shifted;
  if (set == 0 && k.frame().cwinput) {
    return k.frame().cwline.empty() ? std::string_view(cwline_start) : std::string_view(k.frame().cwline);
  }
  return labels[set].normal;
}

}  // namespace

std::string fkey_current(const framectx& k, bool shift) { return std::string(current_line(k, shift)); }

void fkeyline(const framectx& k) {
  bool shift = (k.m.kbd.shiftstate() & shiftbit::shift) != 0;
  std::string_view line = current_line(k, shift);
  int row = k.frame().keylinerow - 1;
  for (int c = 0; c < screen_cols; ++c) {
    uint8_t b = c < static_cast<int>(line.size()) ? static_cast<uint8_t>(line[c]) : ' ';
    k.m.scr.put_single(c, row, b, keyline_attrs[static_cast<size_t>(c)]);
  }
}

void fkey_set(framectx& k, int set) {
  k.frame().keyset = static_cast<int16_t>(set >= 0 && set < fkey_sets ? set : 0);
  fkeyline(k);
}

void fkey_cwline(framectx& k, std::string_view line) { k.frame().cwline = std::string(line); }

void fkey_follow_shift(const framectx& k) {
  bool shift = (k.m.kbd.shiftstate() & shiftbit::shift) != 0;
  std::string_view want = current_line(k, shift);
  // The mark is read from the screen: a line blanked by a layout switch or written over by a
  // screen is drawn again as well.
  int row = k.frame().keylinerow - 1;
  if (want.size() <= fkey_markcol + 1 || !textscreen::inside(fkey_markcol + 1, row)) return;
  for (int i = 0; i < 2; ++i)
    if (k.m.scr.at(fkey_markcol + i, row).code != static_cast<uint8_t>(want[fkey_markcol + i])) {
      fkeyline(k);
      return;
    }
}

}  // namespace kob
