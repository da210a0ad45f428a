// The call history: a CSV of earlier contests (a header line naming its columns: Call, Name,
// Exch1, Remarks...) that pre-fills the received number and the name when the call is left, and
// the same file written from this contest's log for the next one.
#pragma once
#include <string>
#include <string_view>
#include <unordered_map>

#include "cfg/cfgdata.h"
#include "cfg/logrec.h"
#include "logstore/logstore.h"
#include "platform/machine.h"

namespace kob {

// What the history knows of a call (Shift-JIS), each cut to its field's width.
struct histentry {
  std::string name, exch, remarks;
};
struct callhistory {
  std::unordered_map<std::string, histentry> calls;  // by the call in capitals
};

// A CSV text in Shift-JIS: the first line that is not empty or "#" names the columns ("!!Order!!"
// of the N1MM form first is skipped); Call and at least one of Name and Exch1 (also Exch, NR,
// Number) must be among them. Fields may be quoted ("", a quote inside). Rows whose call is no
// call are skipped; badline is the line of a header without those columns (from 1), else 0.
struct histtext {
  callhistory h;
  int badline = 0;
};
histtext chf_parse(std::string_view text);

// CHF= at start-up, Shift-JIS or UTF-8, with its loading line; the number of calls, -1 when the
// file is missing or bad (and then the history is empty).
int chf_load(callhistory& h, const cfgdata& c, machine& m);

// The received number the history knows for the call (any case, blanks around it); empty for none.
std::string chf_exch(const callhistory& h, std::string_view call);

// The fields the history fills in the page when the call is left: the received number and the
// name, each only while blank; a bit (1 << field) for each filled.
unsigned chf_prefill(const callhistory& h, const cfgdata& c, logrec& page);

// The history of this contest's log as the CSV: a header, then each call once with the name,
// number and remarks of its last contact that has them (Shift-JIS, "\n" line ends that the output
// file writes as CR LF). Deleted records are
// left out. Empty with the message when the log cannot be read.
struct histwrite : logstatus {
  std::string text;
  int calls = 0;
};
histwrite chf_fromlog(const logstore& ls, const cfgdata& c);

}  // namespace kob
