// The multiplier list of F17: the tally's new multipliers in a scroll list with both counts.
#pragma once
#include <string>

#include "cfg/cfgdata.h"
#include "logstore/logstore.h"
#include "output/outlink.h"
#include "term/term.h"

namespace kob {

void multlist(const cfgdata& cfg, logstore& log, term& t, const outlink& link);
// Line n (from 1) of the list: work entry n - 1.
std::string multlist_line(const cfgdata& cfg, const logstore& log, int n);

}  // namespace kob
