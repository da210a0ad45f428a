// A keying line that records each change with its virtual time, for the keyer's timing tests.
#pragma once
#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/keyline.h"
#include "platform/testing/fakes.h"

namespace kob::testing {

// A line the program keys from a thread of its own (a voice message's PTT) is asked with down(),
// which takes the lock the changes are noted under; changes itself is read once the keying is done.
class recordkeyline : public keyline {
 public:
  explicit recordkeyline(virtualclock& clk) : clk_(clk) {}
  void on() override { note(true); }
  void off() override { note(false); }
  bool down() const {
    std::lock_guard<std::mutex> g(mu_);
    return !changes.empty() && changes.back().second;
  }
  std::vector<std::pair<uint64_t, bool>> changes;  // virtual ms, key down

 private:
  void note(bool d) {
    std::lock_guard<std::mutex> g(mu_);
    changes.emplace_back(clk_.monotonic_ms(), d);
  }
  virtualclock& clk_;
  mutable std::mutex mu_;
};

}  // namespace kob::testing
