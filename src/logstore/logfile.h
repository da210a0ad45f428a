// The log file: append, read by number, rewrite in place, re-read at start-up and after a pack.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cfg/cfgdata.h"
#include "cfg/logrec.h"
#include "logstore/logstore.h"

namespace kob {

// The operations that read one record by number; each opens the file its own way and fails
// with its own messages.
enum class logreader { lognget, logfind, getdat_dsp, kobedit, corr_listline };

// A record read: its text when the read succeeded.
struct logtext : logstatus {
  std::string line;
};

// Record n of the log file as the reader gives it: the line with its "\n" (at most 201
// characters), or for corr_listline exactly the 200 columns. Every failure is one the program
// cannot go on from.
logtext logread(const logstore& ls, const cfgdata& cfg, logreader op, int n);
inline logtext lognget(const logstore& ls, const cfgdata& cfg, int n) {
  return logread(ls, cfg, logreader::lognget, n);
}

// The last records of the log for the log area: at most rows of them, ending with record
// logcount, each line as lognget gives it. A log that cannot be opened gives none; a record of
// the count that cannot be read is the error.
struct logtailtext : logstatus {
  int first = 1;  // the number of the first line
  std::vector<std::string> lines;
};
logtailtext logtail(const logstore& ls, const cfgdata& cfg, int rows);

// Writes r as record logcount (the caller has raised logcount), flushed and synced to disk,
// then builds its dupetable entry, which is where the capacity is met.
logstatus logappend(logstore& ls, const cfgdata& cfg, logrec& r);
// Whether a contact could be appended: the log (or, when it is missing, its directory) takes
// writes. Found at start-up, before the operator types a contact the first commit would lose.
logstatus logwritable(const logstore& ls, const cfgdata& cfg);
// Rewrites record n in place and rebuilds its dupetable entry.
logstatus logupdate(logstore& ls, const cfgdata& cfg, int n, logrec& r);
// logcount and the whole dupetable from the file; a missing file is an empty log.
logstatus logreread(logstore& ls, const cfgdata& cfg);

// The log file read whole with one read, each record's slot turned in place into its line as DOS
// text mode reads it: for a run that takes every record at once (the load at start, an export).
struct logimage {
  std::unique_ptr<char[]> bytes;        // the file as read; record n's line starts at (n - 1) * 202
  std::vector<std::string_view> lines;  // record n at n - 1: its columns and "\n", in bytes
  bool found = false;                   // the file could be opened (a missing one has no records)
};
// The failure of lognget to open the log: also that of a run over records read from a log that
// was not there.
inline constexpr const char* msg_nget_open = "ログオープンエラー (lognget)";
// Every record as logreread takes them: a missing file has none; a length that is not whole
// records, and a record that reads empty (the file ended by a mark before it), fail with
// logreread's messages; records past capacity are the capacity's failure, after those up to it
// (and the first past it) read well.
logstatus logimage_read(logimage& img, const logstore& ls, const cfgdata& cfg, int capacity);
// Records 1 to count as lognget reads each (one after an end-of-file mark is read still), with
// one read-only open and one read, and lognget's messages.
logstatus logimage_nget(logimage& img, const logstore& ls, const cfgdata& cfg, int count);
// logcount and the whole dupetable from records read already: logreread's work after its read.
logstatus logimage_load(logstore& ls, const cfgdata& cfg, const logimage& img);
// Takes the dupetable and its work copy for LSZ= records, empty.
logstatus logreserve(logstore& ls, const cfgdata& cfg);

}  // namespace kob
