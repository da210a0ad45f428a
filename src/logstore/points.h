// The points rule of one contact: the point tables by band, letter or digit, and KEN='s bonus rules.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include "cfg/cfgdata.h"
#include "logstore/logstore.h"

namespace kob {

// The value of a point table at index k (1 to 63); 0 elsewhere.
int points_at(const std::array<int8_t, cfg_pointslots>& table, int k);
// The points (0 to 9) of a contact whose entry holds flag "1" (0 for any other flag), its record
// line given; the tally's work entry and the live score's record take it alike.
int contact_points(const cfgdata& cfg, const dupeentry& e, std::string_view line);

}  // namespace kob
