// The twenty fields of the entry form: where they stand, how wide, their class and where keys lead.
#pragma once
#include <string_view>

#include "cfg/cfgdata.h"

namespace kob {

// Width or class taken from the settings instead of the table.
inline constexpr int field_mln = -100;  // stored width MLN=
inline constexpr int field_cno = -100;  // character class CNO=
inline constexpr int field_commit = -1; // RETURN in the CSD field commits

// One row of the form: column and form row counted from 1 (row 2 is screen row NOP+2, row 4
// is NOP+4), shown and stored width, character class, the fields ↓, RETURN and ↑ lead to, and
// whether typing past the last position leaves the field.
struct entryfield {
  int col, row, shown, stored, cls;
  int down, ret, up;
  bool autoleave;
};
extern const entryfield entry_form[20];

// Stored width and character class with the settings put in.
int field_stored(const cfgdata& c, int f);
int field_class(const cfgdata& c, int f);
// The field RETURN leads to from f, with KBJ= applied; field_commit from the CSD field.
int field_return(const cfgdata& c, int f);
// 0-based screen column and row of the field's first cell.
int field_x(int f);
int field_y(const cfgdata& c, int f);

}  // namespace kob
