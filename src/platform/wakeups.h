// What the key waits sleep until: the earliest time a part of the program has work due, or
// input on one of its file descriptors. Nothing runs on a fixed tick: a part with timed work
// (the auto-repeat CQ, a rig or network link) adds a due time, a part fed through a descriptor
// (a serial line, a socket, an event fd its thread signals) adds the descriptor, and each
// removes its own when it stops (wakeup_source does that on destruction).
//
// Every source is served by the idle service, so only a wait that runs it before each sleep (a
// hooked key wait, inside a serving scope) sleeps on them. Any other wait (the opening screen's
// timed wait, a list's own wait) sleeps to its own timeout and the keys alone: a socket with
// unread data or a due time already passed would otherwise end its every poll at once, and the
// wait would spin until the operator pressed a key.
#pragma once
#include <poll.h>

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

  // Whether the part has something waiting to be written on its descriptor.
  using writefn = std::function<bool()>;

  handle add_due(duefn due);
  // Readable, hung up or failed ends the wait early, and so does writable while writing()
  // says the part waits to write. The part's own work in the hooks must then take what is
  // there (or write what waits), or the next wait comes back at once.
  handle add_fd(int fd, writefn writing = {});
  void remove(handle h);

  uint64_t next_due() const;
  // The registered descriptors.
  const std::vector<int>& fds() const { return fds_; }
  // What a wait polls beside the terminal: nothing unless it serves the sources.
  std::vector<pollfd> polls() const;
  // Milliseconds from now_ms to the earliest of also and, in a serving wait, next_due() (0 when
  // that has passed), -1 when nothing is due: the timeout for poll().
  int wait_ms(uint64_t now_ms, uint64_t also = no_due) const;

  // For the span of one wait: whether it runs the idle service before it sleeps. Scopes nest.
  class serving {
   public:
    serving(wakeups& w, bool on) : w_(w), was_(std::exchange(w.serving_, on)) {}
    ~serving() { w_.serving_ = was_; }
    serving(const serving&) = delete;
    serving& operator=(const serving&) = delete;

   private:
    wakeups& w_;
    bool was_;
  };

 private:
  struct watched {
    handle h;
    writefn writing;
  };
  std::vector<std::pair<handle, duefn>> dues_;
  std::vector<watched> watched_;  // beside fds_, in the same order
  std::vector<int> fds_;
  handle last_ = 0;
  bool serving_ = false;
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

// A link's socket in the key waits' poll: the descriptor of each new connection takes the old
// one's place, none while the link has no socket.
class wakeup_socket {
 public:
  void follow(wakeups& w, int fd, wakeups::writefn writing) {
    if (fd == fd_) return;
    src_.reset();
    if (fd >= 0) src_ = wakeup_source(w, w.add_fd(fd, std::move(writing)));
    fd_ = fd;
  }

 private:
  int fd_ = -1;
  wakeup_source src_;
};

}  // namespace kob
