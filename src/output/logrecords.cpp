// One read of the whole log for an output run, record by record as the single reads take them.
#include "output/logrecords.h"

namespace kob {

std::string_view logrecords::line(int n) const {
  return n >= 1 && n <= static_cast<int>(lines.size()) ? lines[static_cast<size_t>(n - 1)] : std::string_view();
}

std::string_view logrecords::station(int n) const {
  return n >= 1 && n <= static_cast<int>(stations.size()) ? std::string_view(stations[static_cast<size_t>(n - 1)])
                                                          : std::string_view();
}

const char* logrecords_read(logrecords& r, const logstore& log, const cfgdata& cfg) {
  r.stations.clear();
  // Read-only: no output ever changes the log.
  return logimage_nget(r, log, cfg, log.logcount).error;
}

}  // namespace kob
