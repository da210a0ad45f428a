// The list file of valid multipliers that MLT=@NAME names beside KOB.CFG: its reading at start-up.
#pragma once
#include <string_view>

#include "cfg/rules.h"

namespace kob {

struct machine;

// The multipliers of a list file's text: the first word of every line that is not empty and does
// not begin with "#" or ";", at most 8 bytes (a longer word is no multiplier); sorted, once each.
void rules_parselist(exchrules& r, std::string_view text);

// Reads the list file of MLT=@NAME from the program directory dir (a name with a directory stands
// as it is), with its loading line. The number of multipliers; -1 when it cannot be read, and then
// the list is off (the numbers are checked as without MLT=).
int rules_loadlist(exchrules& r, machine& m, std::string_view dir);

}  // namespace kob
