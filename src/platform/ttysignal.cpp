// Terminal restoration that runs from signal handlers and at exit: only async-signal-safe calls
// (write, tcsetattr, sigaction, raise) on one block filled in before the handlers go in.
#include "platform/ttysignal.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/sigthread.h"
#include "platform/tty.h"

namespace kob::ttysig {
namespace {

// Every signal whose default ends the program puts the terminal back first.
constexpr int fatal_signals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGPIPE, SIGALRM, SIGUSR1, SIGUSR2};
constexpr int all_signals[] = {SIGTERM, SIGHUP,  SIGINT,  SIGQUIT, SIGPIPE,  SIGALRM,
                               SIGUSR1, SIGUSR2, SIGTSTP, SIGCONT, SIGWINCH};
constexpr int nsignals = sizeof all_signals / sizeof all_signals[0];
// A crash restores the terminal too, then ends the program as the signal would have (status
// and core dump kept). These are never held: a crash while held would end without a restore.
constexpr int ncrash = sizeof crash_signals / sizeof crash_signals[0];

// Signal handlers can reach no object, so the one started terminal lives here.
struct block {
  volatile sig_atomic_t armed = 0;
  volatile sig_atomic_t away = 0;       // restored: a shell runs or we are stopped
  volatile sig_atomic_t stopping = 0;   // our own stop is under way; a continue sets up again
  volatile sig_atomic_t mouse = 0;
  volatile sig_atomic_t redraw = 0;
  volatile sig_atomic_t writing = 0;   // the program writes to the terminal: see hold
  volatile sig_atomic_t deferred = 0;  // signals that came meanwhile, one bit each (all_signals)
  int in = -1, out = -1;
  termios saved{}, raw{};
  int wake[2] = {-1, -1};
  struct sigaction old[nsignals]{};
  struct sigaction oldcrash[ncrash]{};
  struct sigaction tstp{};  // the stop handler as installed, mask and all, for reinstalling
  bool atexit_done = false;
  void (*volatile atend)(bool crash) = nullptr;
};
block b;

void put(const char* s, size_t n) {
  while (n > 0) {
    ssize_t w = ::write(b.out, s, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return;
    s += w;
    n -= static_cast<size_t>(w);
  }
}

void put(std::string_view s) { put(s.data(), s.size()); }

void wake() {
  int saved = errno;
  char c = 1;
  if (b.wake[1] >= 0) (void)!::write(b.wake[1], &c, 1);
  errno = saved;
}

// A handler that would write while the program writes leaves its signal for hold's end.
bool defer(int sig) {
  if (!b.writing) return false;
  for (int i = 0; i < nsignals; ++i)
    if (all_signals[i] == sig) b.deferred = b.deferred | 1 << i;
  return true;
}

void restore_now() {
  put(tty_restore);
  tcsetattr(b.in, TCSANOW, &b.saved);
}

void setup_now() {
  tcsetattr(b.in, TCSANOW, &b.raw);
  put(tty_setup);
  if (b.mouse) put(tty_mouse_on);
  b.redraw = 1;
  wake();
}

bool is_crash(int sig) {
  for (int c : crash_signals)
    if (c == sig) return true;
  return false;
}

void on_fatal(int sig) {
  if (defer(sig)) return;
  int saved = errno;
  if (void (*fn)(bool) = b.atend) fn(is_crash(sig));
  if (b.armed && !b.away) restore_now();
  b.armed = 0;
  signal(sig, SIG_DFL);
  raise(sig);  // delivered when the handler returns: the signal's own ending
  errno = saved;
}

void on_tstp(int sig) {
  if (defer(sig)) return;
  int saved = errno;
  if (b.armed && !b.away) {
    restore_now();
    b.away = 1;
    b.stopping = 1;
  }
  signal(SIGTSTP, SIG_DFL);
  sigset_t s;
  sigemptyset(&s);
  sigaddset(&s, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &s, nullptr);
  raise(SIGTSTP);  // stops here until continued
  sigprocmask(SIG_BLOCK, &s, nullptr);
  // Back with the mask of the first installation: no other of our signals may run inside.
  sigaction(SIGTSTP, &b.tstp, nullptr);
  // An orphaned process group is not stopped and gets no continue: set up again here.
  if (b.armed && b.stopping) {
    b.stopping = 0;
    b.away = 0;
    setup_now();
  }
  errno = saved;
}

void on_cont(int sig) {
  if (defer(sig)) return;
  int saved = errno;
  if (b.armed && b.stopping) {
    b.stopping = 0;
    b.away = 0;
    setup_now();
  } else if (b.armed && !b.away) {
    // Stopped from outside: whoever ran meanwhile may have changed the modes.
    tcsetattr(b.in, TCSANOW, &b.raw);
    b.redraw = 1;
    wake();
  }
  errno = saved;
}

void on_winch(int) {
  b.redraw = 1;
  wake();
}

using handler = void (*)(int);

sigset_t all_set() {
  sigset_t s;
  sigemptyset(&s);
  for (int sig : all_signals) sigaddset(&s, sig);
  return s;
}

handler handler_of(int sig) {
  for (int f : fatal_signals)
    if (f == sig) return on_fatal;
  return sig == SIGTSTP ? on_tstp : sig == SIGCONT ? on_cont : on_winch;
}

void at_exit() {
  if (b.armed && !b.away) restore_now();
  b.armed = 0;
}

}  // namespace

bool arm(int in, int out, const termios& saved, const termios& raw) {
  if (b.armed) return false;
  if (pipe2(b.wake, O_CLOEXEC | O_NONBLOCK) != 0) b.wake[0] = b.wake[1] = -1;
  b.in = in;
  b.out = out;
  b.saved = saved;
  b.raw = raw;
  b.away = 0;
  b.stopping = 0;
  b.mouse = 0;
  b.redraw = 0;
  b.armed = 1;
  for (int i = 0; i < nsignals; ++i) {
    struct sigaction sa{};
    sa.sa_handler = handler_of(all_signals[i]);
    sigemptyset(&sa.sa_mask);
    for (int s : all_signals) sigaddset(&sa.sa_mask, s);
    sa.sa_flags = 0;  // no SA_RESTART: a signal ends a poll() wait
    if (all_signals[i] == SIGTSTP) b.tstp = sa;
    sigaction(all_signals[i], &sa, &b.old[i]);
  }
  for (int i = 0; i < ncrash; ++i) {
    struct sigaction sa{};
    sa.sa_handler = on_fatal;
    sigemptyset(&sa.sa_mask);
    for (int s : all_signals) sigaddset(&sa.sa_mask, s);
    sigaction(crash_signals[i], &sa, &b.oldcrash[i]);
  }
  if (!b.atexit_done) {
    std::atexit(at_exit);
    b.atexit_done = true;
  }
  return true;
}

void disarm() {
  if (!b.armed) return;
  sigset_t all = all_set(), old;
  sigprocmask(SIG_BLOCK, &all, &old);
  if (!b.away) restore_now();
  b.armed = 0;
  for (int i = 0; i < nsignals; ++i) sigaction(all_signals[i], &b.old[i], nullptr);
  for (int i = 0; i < ncrash; ++i) sigaction(crash_signals[i], &b.oldcrash[i], nullptr);
  for (int& fd : b.wake) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
  sigprocmask(SIG_SETMASK, &old, nullptr);
}

void leave() {
  hold h;
  if (b.armed && !b.away) {
    restore_now();
    b.away = 1;
  }
}

void enter() {
  hold h;
  if (b.armed && b.away) {
    b.away = 0;
    setup_now();
  }
}

void mouse(bool on) {
  hold h;
  b.mouse = on ? 1 : 0;
  if (b.armed && !b.away) put(on ? tty_mouse_on : tty_mouse_off);
}

bool take_redraw() {
  if (!b.redraw) return false;
  b.redraw = 0;
  return true;
}

int wakefd() { return b.wake[0]; }

void at_end(void (*fn)(bool crash)) { b.atend = fn; }

hold::hold() : outer_(!b.writing) { b.writing = 1; }

hold::~hold() {
  if (!outer_) return;
  b.writing = 0;
  if (!b.deferred) return;
  // The deferred handlers run as they would have from the signal: the others held meanwhile.
  sigset_t all = all_set(), old;
  sigprocmask(SIG_BLOCK, &all, &old);
  int due = b.deferred;
  b.deferred = 0;
  for (int i = 0; i < nsignals; ++i)
    if (due & 1 << i) handler_of(all_signals[i])(all_signals[i]);
  sigprocmask(SIG_SETMASK, &old, nullptr);
}

void drain() {
  char buf[64];
  if (b.wake[0] >= 0)
    while (::read(b.wake[0], buf, sizeof buf) > 0) {
    }
}

}  // namespace kob::ttysig
