// The real clock, the terminal bell as buzzer and the process environment.
#pragma once
#include <ctime>
#include <functional>
#include <optional>
#include <string>

#include "platform/devices.h"
#include "platform/ttyio.h"

namespace kob {

// Local calendar time and the monotonic clock; display frames at 56.4 Hz counted from the
// clock's creation, waited for with absolute deadlines so that waits do not drift.
// The time of day is Japan Standard Time (UTC+9, no summer time) whatever the machine's TZ: every
// record is marked "J". KOB_TZ names another zone as TZ does ("UTC", "America/New_York",
// ":/etc/localtime" for the machine's own); it is taken once, when the clock is made.
inline constexpr int jst_offset_s = 9 * 3600;
// The calendar of a moment in Japan Standard Time.
calendar calendar_jst(std::time_t t);

class realclock : public clock {
 public:
  explicit realclock(const environment& env);
  calendar now() override;
  uint64_t monotonic_ms() override;
  uint64_t next_second_ms() override;
  void sleep_ms(int ms) override;
  void frame_wait(int frames) override;
  // Runs before each wait: the display uses it to show what a timed animation drew.
  std::function<void()> on_wait;

 private:
  int64_t start_ns_;
  bool zoned_ = false;  // KOB_TZ named a zone: the C library's local time in it
  // The calendar of the second asked last: each key's idle pass asks, and the second seldom
  // changed since.
  std::time_t known_s_ = -1;
  calendar known_{};
};

// The terminal bell: one BEL a beep (the terminal decides how long it sounds).
class bellbuzzer : public buzzer {
 public:
  explicit bellbuzzer(ttyio& t) : t_(t) {}
  void on() override { t_.write("\a"); }
  void off() override {}
  // One bell for the whole pattern: a terminal's bell has no length and runs bells together.
  void play(const soundpattern& p) override {
    for (const soundstep& s : p)
      if (s.on > 0) return t_.write("\a");
  }

 private:
  ttyio& t_;
};

class sysenv : public environment {
 public:
  std::optional<std::string> get(const std::string& name) const override;
};

}  // namespace kob
