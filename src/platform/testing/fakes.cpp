// Test back ends of the devices.
#include "platform/testing/fakes.h"

#include <algorithm>
#include <ctime>

#include "platform/sjis.h"

namespace kob::testing {

virtualclock::virtualclock(calendar s) { set(s); }

void virtualclock::set(calendar s) {
  std::tm tm{};
  tm.tm_year = s.year - 1900;
  tm.tm_mon = s.month - 1;
  tm.tm_mday = s.day;
  tm.tm_hour = s.hour;
  tm.tm_min = s.minute;
  tm.tm_sec = s.second;
  start_epoch_ = timegm(&tm) - static_cast<int64_t>(ms_ / 1000);
}

calendar virtualclock::now() {
  std::time_t t = static_cast<std::time_t>(start_epoch_ + static_cast<int64_t>(ms_ / 1000));
  std::tm tm{};
  gmtime_r(&t, &tm);
  return calendar{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                  tm.tm_min,         tm.tm_sec,     tm.tm_wday};
}

void virtualclock::frame_wait(int frames) {
  if (frames <= 0) return;
  uint64_t before = static_cast<uint64_t>(static_cast<double>(frames_) * 1000.0 / frame_hz);
  frames_ += static_cast<uint64_t>(frames);
  uint64_t after = static_cast<uint64_t>(static_cast<double>(frames_) * 1000.0 / frame_hz);
  advance_ms(after - before);
}

void virtualclock::advance_ms(uint64_t ms) {
  uint64_t target = ms_ + ms;
  for (;;) {
    timed* next = nullptr;
    for (timed* t : timed_)
      if (t->due() <= target && (!next || t->due() < next->due())) next = t;
    if (!next) break;
    // The handler sees the clock at its own deadline, so its re-arming counts from there.
    ms_ = std::max(ms_.load(), next->due());
    next->fire();
  }
  ms_ = std::max(ms_.load(), target);
}

uint64_t virtualclock::next_timed() const {
  uint64_t next = no_due;
  for (const timed* t : timed_) next = std::min(next, t->due());
  return next;
}

void scriptkeys::take_due() {
  const uint64_t now = clk_.monotonic_ms();
  for (auto& [ms, bits] : shift_changes_)
    if (ms <= now) shift_ = bits;
  std::erase_if(shift_changes_, [&](auto& c) { return c.first <= now; });
  std::stable_sort(arrivals_.begin(), arrivals_.end(),
                   [](const arrival& a, const arrival& b) { return a.ms < b.ms; });
  while (!arrivals_.empty() && arrivals_.front().ms <= now) {
    if (arrivals_.front().typed)
      type(arrivals_.front().bytes);
    else
      push(arrivals_.front().bytes);
    arrivals_.erase(arrivals_.begin());
  }
}

int scriptkeys::take_key() {
  for (;;) {
    if (int d = dec_.poll(0); d >= 0) return d;
    if (queue_.empty()) return -1;
    if ((queue_.front() & typed) != 0) {
      while (!queue_.empty() && (queue_.front() & typed) != 0) {
        tty_.in.push_back(static_cast<uint8_t>(queue_.front()));
        queue_.pop_front();
      }
      continue;
    }
    int b = queue_.front();
    queue_.pop_front();
    return b;
  }
}

int scriptkeys::poll(int wait_ms) {
  take_due();
  if (int k = take_key(); k >= 0) return k;
  ++empty_polls_;
  if (wait_ms != 0) {
    waits.push_back(wait_ms);
    const uint64_t now = clk_.monotonic_ms();
    uint64_t until = clk_.next_timed();
    for (auto& c : shift_changes_) until = std::min(until, c.first);
    for (auto& a : arrivals_) until = std::min(until, a.ms);
    if (wait_ms > 0) until = std::min(until, now + static_cast<uint64_t>(wait_ms));
    if (until == no_due) until = now + 1000;
    clk_.advance_ms(until > now ? until - now : 0);
    take_due();
    // What arrived during the wait is read at once, as a terminal's bytes end a real poll.
    if (int k = take_key(); k >= 0) return k;
  }
  if (on_empty) on_empty();
  return -1;
}

mousestate scriptmouse::state() {
  if (!states_.empty()) {
    last_ = states_.front();
    states_.pop_front();
  }
  return last_;
}

void scriptmouse::release() {
  last_.left = last_.right = false;
  ++releases;
}

void recordbuzzer::play(const soundpattern& p) {
  played.emplace_back(clk_.monotonic_ms(), p);
  double t = std::max(busy_until_ms_, static_cast<double>(clk_.monotonic_ms()));
  const double frame_ms = 1000.0 / frame_hz;
  for (const soundstep& s : p) {
    t += s.gap * frame_ms;
    if (s.on > 0) {
      changes.emplace_back(static_cast<uint64_t>(t), true);
      t += s.on * frame_ms;
      changes.emplace_back(static_cast<uint64_t>(t), false);
    }
  }
  busy_until_ms_ = t;
}

int recordbuzzer::beeps() const {
  int n = 0;
  for (auto& c : changes) n += c.second ? 1 : 0;
  return n;
}

std::optional<std::string> mapenv::get(const std::string& name) const {
  auto it = vars.find(name);
  if (it == vars.end()) return std::nullopt;
  return it->second;
}

std::string testmachine::row(int r) const {
  std::string out;
  for (int c = 0; c < screen_cols; ++c) {
    const cell& x = m.scr.at(c, r);
    if (x.part == half::right) continue;
    out += sjis_cell_utf8(x.code, x.part == half::left);
  }
  return out;
}

std::string testmachine::rows(int first, int last) const {
  std::string out;
  for (int r = first; r <= last; ++r) out += row(r) + "\n";
  return out;
}

}  // namespace kob::testing
