// The records of the log, read once in record order for one output run.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "cfg/cfgdata.h"
#include "logstore/logfile.h"
#include "logstore/logstore.h"

namespace kob {

// Record n is lines[n - 1], as lognget gives it: views into the bytes read, or in the merged log
// of a multi-operator entry into the local log's records and the other stations'.
struct logrecords : logimage {
  // The station that logged record n, in the merged log of a multi-operator entry; empty for
  // one station's own log.
  std::vector<std::string> stations;
  std::string_view line(int n) const;
  std::string_view station(int n) const;
};

// Reads records 1 to logcount with one read-only open and one read; null when done, else the
// message of the record read that failed.
const char* logrecords_read(logrecords& r, const logstore& log, const cfgdata& cfg);

}  // namespace kob
