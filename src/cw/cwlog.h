// The CW log: every byte sent or received, with a time stamp each minute.
#pragma once
#include <string>
#include <vector>
#include <cstdint>

#include "cfg/cfgdata.h"
#include "platform/devices.h"
#include "platform/dospath.h"
#include "platform/machine.h"

namespace kob {

struct cwlog {
  dosfile file;     // open from start-up to the end when RSF= names a log
  bool cr = false;  // the last byte was CR: an LF after it is the same line end
};

// Opens RSF= for appending when the CW link is on and RSF= does not begin with "#", with its
// loading line; the failure line when it cannot be opened. Only plain files are taken (a pipe or a
// device named here would hold the program). A file that already holds text and lies outside the
// station's own directories (dirs, host paths) is not appended to: a configuration from elsewhere
// would otherwise put the sent memories into any file (a shell's start-up file). False when a CW
// log was asked for and not opened.
bool cwlog_open(cwlog& log, const cfgdata& cfg, machine& m, const std::vector<std::string>& dirs);
// One byte; CR is a line end.
void cwlog_putc(cwlog& log, uint8_t byte);
// The minute stamp "[yy/mm/dd hh:mm]" on a line of its own, when RSG= is 1.
void cwlog_stamp(cwlog& log, const cfgdata& cfg, const calendar& now);

}  // namespace kob
