// The records of the log, read once in record order for one output run.
#pragma once
#include <string>
#include <vector>

#include "cfg/cfgdata.h"
#include "logstore/logstore.h"

namespace kob {

struct logrecords {
  std::vector<std::string> lines;  // record n is lines[n - 1], as lognget gives it
  const std::string& line(int n) const;
};

// Reads records 1 to logcount with one read-only open; null when done, else the message of the
// record read that failed.
const char* logrecords_read(logrecords& r, const logstore& log, const cfgdata& cfg);

}  // namespace kob
