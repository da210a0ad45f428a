// The log area above the entry form: the last contacts of the log, one display line each.
#pragma once
#include <string_view>

#include "entry/kobctx.h"

namespace kob {

// Writes record n's display line on the next row of the area; once the area is full, the whole
// area moves up one row and the line goes on the bottom row.
void logarea_add(kobctx& k, int n, std::string_view line);
// Rewrites record n's row when the area shows it (after a correction); the area is not moved.
void logarea_rewrite(kobctx& k, int n, std::string_view line);
// Fills the area with the last records of the log store's logcount records.
void tyokuzendsp(kobctx& k);

}  // namespace kob
