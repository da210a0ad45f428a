// The program frame's run-long state: layout rows, key-line set, alarm, clock and mouse target.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "cw/cwterm.h"

namespace kob {

struct framestate {
  int16_t clockrow = 0;    // 1-based: the title row in the entry layout, 1 in the full-screen one
  int16_t keylinerow = 25; // 1-based: CMP= in the entry layout, 25 in the full-screen one
  int16_t keyset = 0;      // label set 0..4 that fkeyline shows
  int16_t cwinput = 0;     // 1 while F1 to F10 go to the CW keyer
  cwterm terminal = cwterm::none;
  int16_t resume = 0;      // 1: save the state of the run at the end
  uint8_t alarm_hour = 0x99;  // packed BCD; 99:99 never comes
  uint8_t alarm_minute = 0x99;
  int lastsecond = -1;
  int lastminute = -1;
  bool hooks = false;
  bool exited = false;  // the exit path has run
  bool inidle = false;  // the idle service is running: work it calls must not start it again
  std::string pageletters;  // the first twelve letters of the page-letter text
  std::string cwline;  // set 0 of the CW input-mode labels; empty until the keyer builds it
  // Work of other subsystems run by the idle service: each second (the auto-repeat CQ count),
  // each new minute (the CW log stamp), and on every pass (the serial receive poll).
  std::vector<std::function<void()>> on_second;
  std::vector<std::function<void()>> on_minute;
  std::vector<std::function<void()>> on_idle;
};

}  // namespace kob
