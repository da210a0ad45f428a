// The dupetable entries, the worked-before list with its dupe mark, and the new-multiplier mark.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "cfg/cfgdata.h"
#include "cfg/logrec.h"
#include "logstore/logstore.h"

namespace kob {

inline constexpr const char* msg_capacity =
    "ログサイズが [KOB.CFG] の指定値 [LSZ=] を超過しました。\n[LSZ=] の値を増やして下さい。 (MAX = 65535)";

// What the contest's rules say of a record line, and of an entry page: its time in the period,
// its received number valid. A contest contact they refuse has no multiplier and no points (a wrong
// number keeps its points with IVP=1).
exchverdict dupe_verdict(const cfgdata& cfg, std::string_view line);
// The JST minute of a record line's date and time; -1 when they are not all digits.
int64_t dupe_minute(std::string_view line);
exchverdict page_verdict(const cfgdata& cfg, const logrec& page);

// The dupetable entry of record n's line.
dupeentry dupe_make(const cfgdata& cfg, int n, std::string_view line);
// Entry n - 1 from record n's line; a record number above LSZ= is a failure.
logstatus dupeset(logstore& ls, const cfgdata& cfg, int n, std::string_view line);

// The band byte of a record line: band code, with the CW flag when CWF= is 1 and the mode is CW.
unsigned char dupe_bandbyte(int cwf, std::string_view line);

// What an earlier contact with the call is to the current one; each kind has its colour.
enum class workedkind {
  nocontest,  // not a contest QSO (HCS=)
  otherband,  // in the contest on another band or mode (HCE=)
  dupe,       // on the same band: a dupe (HCD=, blinking, with the dupe buzzer)
};
struct workedline {
  int recno;
  std::string text;  // the record's display form
  workedkind kind;
  std::string station;  // the other station that logged it; empty for the local log
};
// The earlier contacts for the worked-before area, oldest first. The list stops so that the
// first dupe stays on the top row of an area of HCH= rows; the reads up to a failure are kept.
struct workedlist : logstatus {
  std::vector<workedline> lines;
};

// The earlier contacts with the call of line (the current entry's record line).
workedlist logfind(const logstore& ls, const cfgdata& cfg, std::string_view line);

// The field that would carry a new multiplier: the call sign (MMD= 7, 8, 9) or the received number.
enum class multform { call, rcvd };
// True when the field of the entry page in this form brings a multiplier not yet logged on its band.
bool newmult_check(const logstore& ls, const cfgdata& cfg, const logrec& page, multform form);
// The same for a spot of the DX cluster on a band: the multiplier by the call where the rules take
// it from the call (MMD= 7, 8, 9), else by the number rcvd the call history gives the call (blank
// when it knows none: no mark). A spot has no time of contact, so the contest period is not asked.
bool newmult_spot(const logstore& ls, const cfgdata& cfg, std::string_view call, std::string_view rcvd, int band);

}  // namespace kob
