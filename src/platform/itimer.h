// The one-shot 10 ms interval timer that paces the printer-port keyer, and its thread back end.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace kob {

inline constexpr int itimer_tick_ms = 10;

// Called once when the count has elapsed; it arms the timer again itself when it wants another turn.
// A plain function and a context, so that re-arming from the handler never allocates.
using timerfn = void (*)(void* ctx);

class itimer {
 public:
  virtual ~itimer() = default;
  // After count x 10 ms (at least one tick) fn(ctx) is called once. Arming again replaces what was
  // pending. Arming from inside the handler counts from the expiry being served, so a handler that
  // re-arms every time keeps an exact period.
  virtual void arm(timerfn fn, void* ctx, int count) = 0;
  // Nothing pending is called any more; a handler running now finishes.
  virtual void cancel() = 0;
  // Held while the handler runs: the program holds it where it would have masked the timer interrupt.
  virtual std::mutex& mask() = 0;
};

// The real timer: a thread sleeping to absolute deadlines on CLOCK_MONOTONIC.
class threadtimer : public itimer {
 public:
  threadtimer();
  ~threadtimer() override;
  threadtimer(const threadtimer&) = delete;
  threadtimer& operator=(const threadtimer&) = delete;

  void arm(timerfn fn, void* ctx, int count) override;
  void cancel() override;
  std::mutex& mask() override { return mask_; }
  uint64_t expiries();

 private:
  void run();
  bool sleep_until(int64_t deadline_ns, uint64_t generation);

  std::mutex mask_;   // taken before state_ wherever both are held
  std::mutex state_;  // what follows
  std::condition_variable cv_;
  timerfn fn_ = nullptr;
  void* ctx_ = nullptr;
  bool armed_ = false;
  bool quit_ = false;
  uint64_t generation_ = 0;  // grows with every arm and cancel, so a sleeping thread sees the change
  int64_t deadline_ns_ = 0;
  int64_t serving_ns_ = 0;  // the deadline whose handler runs now
  uint64_t expiries_ = 0;
  std::thread thread_;
};

// CLOCK_MONOTONIC in nanoseconds.
int64_t monotonic_ns();

}  // namespace kob
