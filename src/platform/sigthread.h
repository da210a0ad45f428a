// Threads of the program's own that never take the signals the terminal layer handles.
#pragma once
#include <signal.h>

#include <thread>
#include <utility>

namespace kob {

// While it lives, this thread blocks the signals whose handlers write to the terminal (stop,
// continue, resize, the ends); a thread started meanwhile keeps that mask for its whole life.
// The crashes are never held: a thread that crashes must reach the handler that lets the
// transmitter go (a crash taken while blocked ends the program without any handler).
inline constexpr int crash_signals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGXCPU, SIGSYS};

class signals_held {
 public:
  // every: all signals but the crashes, for a thread that must never take an end either (it may
  // be the one a fatal signal's handler waits for).
  enum class which { terminal, every };
  explicit signals_held(which w = which::terminal);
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

// A thread that takes no signal but its own crashes.
template <class F>
std::thread deaf_thread(F&& f) {
  signals_held held(signals_held::which::every);
  return std::thread(std::forward<F>(f));
}

// Whether the calling thread blocks every one of those signals.
bool signals_blocked_here();
// Whether none of the crashes is blocked on the calling thread.
bool crashes_reach_handlers_here();

}  // namespace kob
