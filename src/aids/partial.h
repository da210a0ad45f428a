// The partial check and the super check while the call is typed: the calls of this contest's log
// (and the other stations' of the entry) and of the super check's list that contain what was
// typed, in the HAMLOG area (PCK=1) or on rows of their own below it (PCK=2).
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "aids/calllist.h"
#include "cfg/cfgdata.h"
#include "logstore/logstore.h"
#include "platform/machine.h"

namespace kob {

inline constexpr size_t partial_minlen = 2;  // a single character would list every call

struct aidsstate {
  calllist scp;        // MASTER.SCP and the HAMLOG database's calls, loaded at start-up
  bool on = true;      // CTRL+P switches both checks off and on again
  bool drawn = false;  // the check stands in the HAMLOG area and goes when the call is left
  callmatches found;   // kept between keys, so a key allocates nothing once it has grown
  // The check left its rows blank at this change count of the screen: while no write has come
  // to them since, a key with too short a call has nothing to blank (a key costs no pass over
  // the area's cells).
  bool left_blank = false;
  uint64_t blank_at = 0;
};

// The rows the check is drawn in, from 0; no rows with PCK=0.
struct partialrows {
  int top = 0, count = 0;
};
partialrows partial_rows(const cfgdata& c);

// A call of the log that contains the part, once, with whether it is a dupe on the band byte
// (band and CW flag as the dupetable keeps them).
struct logmatch {
  std::string call;
  bool dupe = false;
};
// Up to max such calls in order of the calls; more is set when there are further ones.
std::vector<logmatch> partial_log(const logstore& ls, std::string_view part, unsigned char bandbyte, size_t max,
                                  bool& more);

// Draws both checks for the call typed so far; the page's band and mode give the dupes' band.
void partial_show(aidsstate& a, const logstore& ls, const cfgdata& c, machine& m, std::string_view typed,
                  const logrec& page);
// The call field is left: the HAMLOG area is blanked for its lookup (PCK=1); rows of their own stay.
void partial_done(aidsstate& a, const cfgdata& c, machine& m);
// CTRL+P: off, or on again; the rows are blanked either way.
void partial_toggle(aidsstate& a, const cfgdata& c, machine& m);

}  // namespace kob
