// The interval timer's thread: it sleeps to absolute deadlines, so re-arming from the handler never drifts.
#include "platform/itimer.h"

#include <time.h>

#include <algorithm>

#include "platform/sigthread.h"

namespace kob {
namespace {

constexpr int64_t tick_ns = int64_t{itimer_tick_ms} * 1000000;
// A long count is slept in slices of this length, so a cancel, a new arm or the end is seen in time.
constexpr int64_t slice_ns = 50 * int64_t{1000000};
// How often a handler that is due asks again for a mask the program holds.
constexpr long mask_retry_ns = 100000;

timespec at(int64_t ns) {
  return timespec{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
}

}  // namespace

int64_t monotonic_ns() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return int64_t{t.tv_sec} * 1000000000 + t.tv_nsec;
}

threadtimer::threadtimer() : thread_(quiet_thread([this] { run(); })) {}

threadtimer::~threadtimer() {
  {
    std::lock_guard<std::mutex> g(state_);
    quit_ = true;
  }
  cv_.notify_all();
  thread_.join();
}

void threadtimer::arm(timerfn fn, void* ctx, int count) {
  int64_t now = monotonic_ns();
  {
    std::lock_guard<std::mutex> g(state_);
    bool from_handler = std::this_thread::get_id() == thread_.get_id();
    int64_t base = from_handler ? serving_ns_ : now;
    // A handler that ran late does not fire a burst to catch up: the next turn starts now.
    deadline_ns_ = std::max(base + std::max(count, 1) * tick_ns, now);
    fn_ = fn;
    ctx_ = ctx;
    armed_ = true;
    ++generation_;
  }
  cv_.notify_all();
}

void threadtimer::cancel() {
  {
    std::lock_guard<std::mutex> g(state_);
    armed_ = false;
    ++generation_;
  }
  cv_.notify_all();
}

uint64_t threadtimer::expiries() {
  std::lock_guard<std::mutex> g(state_);
  return expiries_;
}

// False when the end came or the arming changed on the way.
bool threadtimer::sleep_until(int64_t deadline_ns, uint64_t generation) {
  for (;;) {
    int64_t now = monotonic_ns();
    if (now >= deadline_ns) return true;
    timespec t = at(std::min(deadline_ns, now + slice_ns));
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr);
    std::lock_guard<std::mutex> g(state_);
    if (quit_ || generation_ != generation) return false;
  }
}

void threadtimer::run() {
  for (;;) {
    int64_t deadline;
    uint64_t generation;
    {
      std::unique_lock<std::mutex> g(state_);
      cv_.wait(g, [&] { return quit_ || armed_; });
      if (quit_) return;
      deadline = deadline_ns_;
      generation = generation_;
    }
    if (!sleep_until(deadline, generation)) continue;

    // The mask is taken without waiting for good: a program that holds it while the timer ends
    // (or re-arms) must not find this thread stuck on it.
    std::unique_lock<std::mutex> masked(mask_, std::try_to_lock);
    while (!masked.owns_lock()) {
      {
        std::lock_guard<std::mutex> g(state_);
        if (quit_) return;
        if (!armed_ || generation_ != generation) break;
      }
      timespec pause{0, mask_retry_ns};
      nanosleep(&pause, nullptr);
      masked.try_lock();
    }
    if (!masked.owns_lock()) continue;
    timerfn fn;
    void* ctx;
    {
      std::lock_guard<std::mutex> g(state_);
      if (quit_) return;
      // Cancelled or re-armed while this thread waited for the mask.
      if (!armed_ || generation_ != generation) continue;
      armed_ = false;
      serving_ns_ = deadline;
      fn = fn_;
      ctx = ctx_;
      ++expiries_;
    }
    fn(ctx);
  }
}

}  // namespace kob
