// The mode a spot is worked in: named in its comment, else the one the Japanese contest segments
// give its frequency; none where the comment says nothing and the segment takes every mode.
#pragma once
#include <cstdint>
#include <string_view>

namespace kob {

struct spotmode {
  std::string_view log;  // the page's mode field ("CW ", "SSB", "FM ", "AM ", "RTY", "DG "); empty for none
  std::string_view rig;  // the rig library's name of it ("CW", "LSB", "USB", "PKTUSB"...)
  bool found() const { return !log.empty(); }
};

spotmode spot_mode(std::string_view comment, int64_t hz);

}  // namespace kob
