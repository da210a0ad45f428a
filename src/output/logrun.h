// One output run of F19: the channel, the tallied log with its records, the progress window.
#pragma once
#include <string>
#include <string_view>

#include "output/logrecords.h"
#include "output/outtext.h"
#include "term/term.h"

namespace kob {

struct logrun {
  outchannel& ch;
  logstore& log;
  const logrecords& recs;
  term& t;

  const cfgdata& cfg() const { return ch.cfg; }
  // The record line of work entry i (from 0), and the station that logged it (empty in one
  // station's own log).
  std::string_view line(int i) const;
  std::string_view station(int i) const;
  void progress(std::string_view text) const;
};

// The cells a sheet row, a check-list line and an electronic-log line share.
// The multiplier cell: the key of a valid contact (blank for a repeated multiplier), or the
// dupe or invalid mark.
std::string multcell(const dupeentry& e);
// The first word after "op=" at the start of the remarks, cut or padded to 10 bytes; without
// one, the station that logged the contact (the merged log of a multi-operator entry), or blank.
std::string opcell(std::string_view line, std::string_view station = {});
// The points character: a blank when KEN= begins with "p".
char pointcell(const logrun& run, int i);
// Right-aligned in width bytes after cutting to width, as "%w.ws" does (never splitting a
// double-byte character).
std::string right(std::string_view s, int width);
// The call and, after "/" (a blank when there is none), the portable designator.
std::string callcell(std::string_view line);

}  // namespace kob
