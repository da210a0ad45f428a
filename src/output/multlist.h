// The multiplier list of F17: the score per band and in all, then the tally's new multipliers in a
// scroll list with both counts.
#pragma once
#include <string>
#include <vector>

#include "cfg/cfgdata.h"
#include "logstore/logstore.h"
#include "output/outlink.h"
#include "term/term.h"

namespace kob {

void multlist(const cfgdata& cfg, logstore& log, term& t, const outlink& link);
// The list's first lines: each band with contacts (contacts, multipliers, points), then the score,
// as the electronic log counts them.
std::vector<std::string> multlist_score(const livescore& live);
// Multiplier line n (from 1): work entry n - 1.
std::string multlist_line(const cfgdata& cfg, const logstore& log, int n);

}  // namespace kob
