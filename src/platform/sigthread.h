// Threads of the program's own that never take the signals the terminal layer handles.
#pragma once
#include <signal.h>

#include <thread>
#include <utility>

namespace kob {

// While it lives, this thread blocks the signals whose handlers write to the terminal (stop,
// continue, resize, the ends); a thread started meanwhile keeps that mask for its whole life.
class signals_held {
 public:
  signals_held();
  ~signals_held();
  signals_held(const signals_held&) = delete;
  signals_held& operator=(const signals_held&) = delete;

 private:
  sigset_t old_;
};

// A thread that leaves every terminal signal to the screen thread, so a stop, a resize or an end
// is always handled there and never lands inside a half-sent sequence.
template <class F>
std::thread quiet_thread(F&& f) {
  signals_held held;
  return std::thread(std::forward<F>(f));
}

// Whether the calling thread blocks every one of those signals.
bool signals_blocked_here();

}  // namespace kob
