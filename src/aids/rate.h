// The rate: contacts in the last 10 and 60 minutes and the best 60 minutes so far, from the JST
// minutes of this station's contest contacts; its words on the entry form's third title row.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "cfg/cfgdata.h"
#include "logstore/logstore.h"
#include "platform/machine.h"

namespace kob {

struct ratefigures {
  int last10 = 0, last60 = 0;  // contacts within the 10 and 60 minutes up to now, now included
  int best60 = 0;              // the most contacts in any 60 minutes from one minute on
  int64_t beststart = -1;      // the first minute of those 60; -1 before the first contact
};

// This station's contest contacts: their minutes, sorted.
std::vector<int64_t> rate_minutes(const logstore& ls);
ratefigures rate_figures(const std::vector<int64_t>& sorted, int64_t now);
// "10分3 60分25 最高48": rate_width columns, between "RMKS" and "CSD" of the title row.
inline constexpr int rate_width = 22;
std::string rate_text(const ratefigures& r);
// The words on the entry form's third title row, right of RMKS.
void rate_show(const logstore& ls, const cfgdata& c, machine& m);
// JST minutes of the machine's clock now.
int64_t rate_now(machine& m);

}  // namespace kob
