// The records of the log, read once in record order for one output run.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "cfg/cfgdata.h"
#include "logstore/logstore.h"

namespace kob {

struct logrecords {
  std::vector<std::string> lines;  // record n is lines[n - 1], as lognget gives it
  // The station that logged record n, in the merged log of a multi-operator entry; empty for
  // one station's own log.
  std::vector<std::string> stations;
  const std::string& line(int n) const;
  std::string_view station(int n) const;
};

// Reads records 1 to logcount with one read-only open; null when done, else the message of the
// record read that failed.
const char* logrecords_read(logrecords& r, const logstore& log, const cfgdata& cfg);

}  // namespace kob
