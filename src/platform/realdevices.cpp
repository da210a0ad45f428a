// System clocks and the environment: the only place the logger reads the time of day.
#include "platform/realdevices.h"

#include <cerrno>
#include <cstdlib>
#include <ctime>

namespace kob {
namespace {

int64_t mono_ns() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return int64_t{ts.tv_sec} * 1000000000 + ts.tv_nsec;
}

void sleep_until(int64_t ns) {
  timespec ts{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
  }
}

constexpr double frame_ns = 1e9 / frame_hz;

calendar of(const std::tm& tm) {
  return calendar{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                  tm.tm_min,         tm.tm_sec,     tm.tm_wday};
}

}  // namespace

calendar calendar_jst(std::time_t t) {
  std::time_t j = t + jst_offset_s;
  std::tm tm{};
  gmtime_r(&j, &tm);
  return of(tm);
}

realclock::realclock(const environment& env) : start_ns_(mono_ns()) {
  std::string zone = env.get("KOB_TZ").value_or("");
  if (zone.empty()) return;
  // Made once at start-up, before any other thread runs.
  ::setenv("TZ", zone.c_str(), 1);
  ::tzset();
  zoned_ = true;
}

calendar realclock::now() {
  // The same clock as next_second_ms: time() may lag behind it by a tick, and a wait that ends
  // on the new second would then still see the old one.
  timespec rt{};
  clock_gettime(CLOCK_REALTIME, &rt);
  std::time_t t = rt.tv_sec;
  if (t == known_s_) return known_;
  std::tm tm{};
  if (zoned_) localtime_r(&t, &tm);
  known_ = zoned_ ? of(tm) : calendar_jst(t);
  known_s_ = t;
  return known_;
}

uint64_t realclock::monotonic_ms() { return static_cast<uint64_t>((mono_ns() - start_ns_) / 1000000); }

uint64_t realclock::next_second_ms() {
  timespec rt{};
  clock_gettime(CLOCK_REALTIME, &rt);
  const int64_t left_ns = 1000000000 - rt.tv_nsec;
  // Rounded up, and one more for the millisecond monotonic_ms cuts off: a wait to this time
  // ends after the second has changed, never just before it.
  return monotonic_ms() + static_cast<uint64_t>((left_ns + 999999) / 1000000) + 1;
}

void realclock::sleep_ms(int ms) {
  if (on_wait) on_wait();
  if (ms <= 0) return;
  sleep_until(mono_ns() + int64_t{ms} * 1000000);
}

void realclock::frame_wait(int frames) {
  if (on_wait) on_wait();
  if (frames <= 0) return;
  // The n-th frame start after now, as a display's vertical retrace would give it.
  int64_t since = mono_ns() - start_ns_;
  int64_t next = static_cast<int64_t>(static_cast<double>(since) / frame_ns) + frames;
  sleep_until(start_ns_ + static_cast<int64_t>(static_cast<double>(next) * frame_ns));
}

std::optional<std::string> sysenv::get(const std::string& name) const {
  const char* v = std::getenv(name.c_str());
  if (!v) return std::nullopt;
  return std::string(v);
}

}  // namespace kob
