// The interval timer in virtual time: the handler runs inside the clock's advance, at its exact deadline.
#pragma once
#include <cstdint>
#include <mutex>

#include "platform/itimer.h"
#include "platform/testing/fakes.h"

namespace kob::testing {

class virtualtimer : public itimer, public virtualclock::timed {
 public:
  explicit virtualtimer(virtualclock& clk) : clk_(clk) { clk_.attach(*this); }
  ~virtualtimer() override { clk_.detach(*this); }
  virtualtimer(const virtualtimer&) = delete;
  virtualtimer& operator=(const virtualtimer&) = delete;

  void arm(timerfn fn, void* ctx, int count) override;
  void cancel() override { armed_ = false; }
  // Handlers run in the program's own thread here, between its waits; nobody else takes the mask.
  std::mutex& mask() override { return mask_; }

  uint64_t due() const override { return armed_ ? deadline_ : UINT64_MAX; }
  void fire() override;
  uint64_t expiries() const { return expiries_; }
  bool armed() const { return armed_; }

 private:
  virtualclock& clk_;
  std::mutex mask_;
  timerfn fn_ = nullptr;
  void* ctx_ = nullptr;
  bool armed_ = false;
  uint64_t deadline_ = 0;
  uint64_t expiries_ = 0;
};

}  // namespace kob::testing
