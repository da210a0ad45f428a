// The interval timer in virtual time.
#include "platform/testing/virtualtimer.h"

#include <algorithm>

namespace kob::testing {

void virtualtimer::arm(timerfn fn, void* ctx, int count) {
  // Inside a handler the clock stands at the expiry being served, so this counts from there.
  deadline_ = clk_.monotonic_ms() + static_cast<uint64_t>(std::max(count, 1) * itimer_tick_ms);
  fn_ = fn;
  ctx_ = ctx;
  armed_ = true;
}

void virtualtimer::fire() {
  armed_ = false;
  ++expiries_;
  fn_(ctx_);
}

}  // namespace kob::testing
