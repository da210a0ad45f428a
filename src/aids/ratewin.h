// The rate window (CTRL+R): the rate, contacts per hour per band as bars in the text grid, the
// score per band and the multipliers still missing on each band, over the whole screen.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "cfg/cfgdata.h"
#include "logstore/logstore.h"
#include "term/term.h"

namespace kob {

inline constexpr int ratewin_hours = 10;  // the last hours shown, up to now
inline constexpr int ratewin_bands = 7;   // the bands with the most contacts get a column

// What the window shows, made apart from its drawing so that it can be checked row by row.
struct ratesheet {
  std::vector<std::string> rows;  // the screen's rows 2 to 24, as Shift-JIS text
};
ratesheet rate_sheet(const logstore& ls, const cfgdata& c, int64_t now);

// Shows the window until a key other than HELP (which runs help and shows it again); the screen
// is put back as it was.
void rate_window(term& t, const logstore& ls, const cfgdata& c, const std::function<void()>& help);

}  // namespace kob
