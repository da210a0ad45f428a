// The operator's own station directory of an installed logger, made on its first start.
#pragma once
#include <string>
#include <string_view>

#include "platform/devices.h"

namespace kob {

// What the start found: go on with the logger, or end with this status (the message printed).
struct stationready {
  bool go = true;
  int status = 0;
};

// For an installed logger without KOB_DIR and without a KOB.CFG in the current directory: makes
// the station directory (mode 0700) when it is missing and, when it holds no KOB.CFG yet, runs
// kobsetup beside the logger to write one (on a terminal), or says how. Anything else goes on.
// runsetup runs the set-up program's path and gives its exit status (-1: it could not start).
stationready station_prepare(const environment& env, std::string_view progpath,
                             int (*runsetup)(const std::string& path, const std::string& station));

// The real runner: kobsetup as a child on the same terminal, KOB_DIR naming the station.
int station_runsetup(const std::string& path, const std::string& station);

}  // namespace kob
