// What the key waits sleep until: the earliest time a part of the program has work due, or
// input on one of its file descriptors. Nothing runs on a fixed tick: a part with timed work
// (the auto-repeat CQ, a rig or network link) adds a due time, a part fed through a descriptor
// (a serial line, a socket, an event fd its thread signals) adds the descriptor, and each
// removes its own when it stops (wakeup_source does that on destruction).
#pragma once
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "platform/devices.h"

namespace kob {

class wakeups {
 public:
  // The monotonic time (clock::monotonic_ms) of the part's next work, or no_due. Asked before
  // every sleep, so the answer may change whenever the part's state does.
  using duefn = std::function<uint64_t()>;
  using handle = uint64_t;

  handle add_due(duefn due);
  // Readable, hung up or failed ends the wait early. The part's own work in the hooks must
  // then take what is there, or the next wait comes back at once.
  handle add_fd(int fd);
  void remove(handle h);

  uint64_t next_due() const;
  // The descriptors to poll beside the terminal.
  const std::vector<int>& fds() const { return fds_; }
  // Milliseconds from now_ms to the earliest of next_due() and also (0 when that has passed),
  // -1 when nothing is due: the timeout for poll().
  int wait_ms(uint64_t now_ms, uint64_t also = no_due) const;

 private:
  std::vector<std::pair<handle, duefn>> dues_;
  std::vector<handle> fd_handles_;  // beside fds_, in the same order
  std::vector<int> fds_;
  handle last_ = 0;
};

// A due time or descriptor that stays registered for as long as this lives.
class wakeup_source {
 public:
  wakeup_source() = default;
  wakeup_source(wakeups& w, wakeups::handle h) : w_(&w), h_(h) {}
  wakeup_source(wakeup_source&& o) noexcept : w_(std::exchange(o.w_, nullptr)), h_(o.h_) {}
  wakeup_source& operator=(wakeup_source&& o) noexcept {
    if (this != &o) {
      reset();
      w_ = std::exchange(o.w_, nullptr);
      h_ = o.h_;
    }
    return *this;
  }
  ~wakeup_source() { reset(); }
  void reset() {
    if (w_) w_->remove(h_);
    w_ = nullptr;
  }

 private:
  wakeups* w_ = nullptr;
  wakeups::handle h_ = 0;
};

}  // namespace kob
