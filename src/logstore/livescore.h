// The live score: the tally of F19 (points times multipliers, contacts and multipliers per band)
// kept up to date record by record, so the entry screen shows it without reading the log again.
#pragma once
#include <cstdint>
#include <string_view>

#include "cfg/cfgdata.h"
#include "logstore/logstore.h"

namespace kob {

// Record n now has entry e (its record line given, for the points): what it counted for before
// is taken back first. dupeset calls it for every entry it builds.
void live_set(livescore& live, const cfgdata& cfg, int n, const dupeentry& e, std::string_view line);
// Nothing counted: before the log is read again from its first record.
void live_clear(livescore& live);

// The totals over the bands that have a code, and their product, as the electronic log gives them.
struct livetotal {
  bandscore total;
  int64_t score = 0;
};
livetotal live_total(const livescore& live);

}  // namespace kob
