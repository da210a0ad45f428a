// The program frame's run-long state: layout rows, key-line set, alarm, clock and mouse target.
#pragma once
#include <cstdint>
#include <string>

#include "cw/cwterm.h"

namespace kob {

// The work of other subsystems that the idle service runs; the top level implements it
// (src/logger/wiring.h).
class idlework {
 public:
  virtual void each_second() = 0;  // each new second (the auto-repeat CQ count)
  virtual void each_minute() = 0;  // each new minute, at its first second (the CW log stamp)
  virtual void each_pass() = 0;    // every pass (the serial receive poll, the rig and network links)

 protected:
  ~idlework() = default;
};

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
  bool titlename = true;  // the program's name on the title row; the DX cluster's state takes its place
  bool inidle = false;  // the idle service is running: work it calls must not start it again
  std::string pageletters;  // the first twelve letters of the page-letter text
  std::string cwline;  // set 0 of the CW input-mode labels; empty until the keyer builds it
  idlework* work = nullptr;  // the other subsystems' share of the idle service; none until wired
};

}  // namespace kob
