// What the entry form's fields are with the settings put in: widths, classes, where RETURN leads.
#pragma once
#include "cfg/cfgdata.h"
#include "frame/entryform.h"

namespace kob {

// Stored width and character class with the settings put in.
int field_stored(const cfgdata& c, int f);
int field_class(const cfgdata& c, int f);
// The field RETURN leads to from f, with KBJ= applied; field_commit from the CSD field.
int field_return(const cfgdata& c, int f);
// 0-based screen column and row of the field's first cell.
int field_x(int f);
int field_y(const cfgdata& c, int f);

}  // namespace kob
