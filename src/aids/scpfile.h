// MASTER.SCP, the common list of active contest calls (one a line, "#" comment lines), and the
// calls of the HAMLOG database read through its index: the super check's list at start-up.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "aids/calllist.h"
#include "cfg/cfgdata.h"
#include "lookup/ndx.h"
#include "platform/machine.h"

namespace kob {

inline constexpr size_t scp_callmax = 15;  // the longest call a line may hold (JA1ABC/1/QRP and so on)

// What a MASTER.SCP text holds: its calls, or the first line that is no call (from 1).
struct scptext {
  std::vector<std::string> calls;
  int badline = 0;
};
// Blank lines and lines beginning with "#" are skipped; every other line, its blanks and CR
// dropped, must be a call of letters, digits and "/", at most scp_callmax long. A 0x1A byte
// ends the text, as DOS text mode ends it.
scptext scp_parse(std::string_view text);

// The file MASTER.SCP names, KOB_SCP over SCP=; empty when neither names one ("#").
std::string scp_name(const cfgdata& c, const environment& env);

// The super check's list at start-up, with its loading lines: the MASTER.SCP file and, with
// SCH=1, the calls of HAMLOG's index HAN=. A file that is missing or bad says so and leaves the
// list without it; the number of parts that failed.
int scp_load(calllist& l, ndxreader& x, const cfgdata& c, machine& m);

}  // namespace kob
