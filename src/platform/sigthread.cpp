// The signal mask of the program's worker threads.
#include "platform/sigthread.h"

#include <pthread.h>

namespace kob {
namespace {

// The signals ttysignal handles: the ends, stop and continue, resize.
constexpr int terminal_signals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGTSTP, SIGCONT, SIGWINCH};

sigset_t terminal_set() {
  sigset_t s;
  sigemptyset(&s);
  for (int sig : terminal_signals) sigaddset(&s, sig);
  return s;
}

}  // namespace

signals_held::signals_held(which w) {
  sigset_t s = terminal_set();
  if (w == which::every) {
    sigfillset(&s);
    for (int sig : crash_signals) sigdelset(&s, sig);
  }
  pthread_sigmask(SIG_BLOCK, &s, &old_);
}

signals_held::~signals_held() { pthread_sigmask(SIG_SETMASK, &old_, nullptr); }

bool crashes_reach_handlers_here() {
  sigset_t now;
  pthread_sigmask(SIG_BLOCK, nullptr, &now);
  for (int sig : crash_signals)
    if (sigismember(&now, sig) == 1) return false;
  return true;
}

bool signals_blocked_here() {
  sigset_t now;
  pthread_sigmask(SIG_BLOCK, nullptr, &now);
  for (int sig : terminal_signals)
    if (sigismember(&now, sig) != 1) return false;
  return true;
}

}  // namespace kob
