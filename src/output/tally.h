// The tally: the work copy of the dupetable sorted and marked for dupes and repeated multipliers,
// and the points of one contact by KEN= and the point tables.
#pragma once
#include <string_view>

#include "cfg/cfgdata.h"
#include "logstore/logstore.h"
#include "logstore/points.h"

namespace kob {

enum class workorder { record, dupe, mult };

// The first logcount entries of the dupetable into the work copy.
void work_fill(logstore& log);
void work_sort(logstore& log, workorder order);
// Later valid contacts with a station on a band (and mode class, by the band byte) become dupes.
void dupe_mark(logstore& log);
// A multiplier counts once per band whatever the mode: later valid contacts lose their key.
void mult_mark(logstore& log);
// The entries holding flag "1" after dupe_mark.
int tally_valid(const logstore& log);
// Marks every entry that brings no new multiplier "z" and sorts the new ones first; their count.
int tally_newmults(logstore& log);

// The points ("0" to "9") of work entry i, whose record line is given.
char qsopoints(const cfgdata& cfg, const logstore& log, int i, std::string_view line);

}  // namespace kob
