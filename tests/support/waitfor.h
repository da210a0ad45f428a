// Bounded waits for tests with real threads: poll a condition until it holds or a generous limit passes.
#pragma once
#include <thread>  // std::chrono durations and clocks; <chrono> itself cannot be compiled to CP932

namespace kob::testing {

// True as soon as pred() holds; false when it still does not after limit_ms. Never a timing assertion:
// the limit is only there so that a fault fails the test instead of hanging it.
template <class Pred>
bool waitfor(Pred pred, int limit_ms = 10000) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limit_ms);
  while (!pred()) {
    if (std::chrono::steady_clock::now() >= end) return pred();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace kob::testing
