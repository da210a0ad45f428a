// A keying line that records each change with its virtual time, for the keyer's timing tests.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/keyline.h"
#include "platform/testing/fakes.h"

namespace kob::testing {

class recordkeyline : public keyline {
 public:
  explicit recordkeyline(virtualclock& clk) : clk_(clk) {}
  void on() override { changes.emplace_back(clk_.monotonic_ms(), true); }
  void off() override { changes.emplace_back(clk_.monotonic_ms(), false); }
  bool down() const { return !changes.empty() && changes.back().second; }
  std::vector<std::pair<uint64_t, bool>> changes;  // virtual ms, key down

 private:
  virtualclock& clk_;
};

}  // namespace kob::testing
