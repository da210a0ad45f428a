// Test helper: a child process that keys a transmitter's PTT as the logger keys it (the terminal's
// handlers armed), then is ended by a fatal signal: sent from outside (an end, a hangup) or its own
// crash when told to go. The parent then asks the PTT's far end whether it was let go.
#pragma once
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>

#include "platform/ttysignal.h"

namespace kob::testing {

enum class childend { term, hangup, segv, abort };

class keyedchild {
 public:
  // Keys the PTT in the child; what it returns lives until the end (null: it could not key).
  using keying = std::function<std::shared_ptr<void>()>;

  keyedchild(const keying& key, childend how) : how_(how) {
    int up[2], go[2];
    if (pipe(up) != 0 || pipe(go) != 0) return;
    pid = fork();
    if (pid != 0) {
      close(up[1]);
      close(go[0]);
      up_ = up[0];
      go_ = go[1];
      return;
    }
    close(up[0]);
    close(go[1]);
    run(key, up[1], go[0]);
  }
  ~keyedchild() {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    if (up_ >= 0) close(up_);
    if (go_ >= 0) close(go_);
  }
  keyedchild(const keyedchild&) = delete;
  keyedchild& operator=(const keyedchild&) = delete;

  // The child told the PTT is on (it may be switched on a thread of its own: ask the far end too).
  bool keyed(int within_ms) {
    pollfd p{up_, POLLIN, 0};
    char k = 0;
    return poll(&p, 1, within_ms) == 1 && read(up_, &k, 1) == 1 && k == 'K';
  }
  // The end: the signal sent, or the crash set off. The monotonic time it came, in ns.
  int64_t end() {
    if (how_ == childend::term || how_ == childend::hangup) {
      int64_t t = now_ns();
      kill(pid, how_ == childend::term ? SIGTERM : SIGHUP);
      return t;
    }
    int64_t t = 0;
    (void)!write(go_, "G", 1);
    pollfd p{up_, POLLIN, 0};
    if (poll(&p, 1, 5000) == 1) (void)!read(up_, &t, sizeof t);
    return t;
  }
  // The child's status once it has ended, or -1 (and it is killed) after within_ms.
  int reaped(int within_ms) {
    int st = 0;
    for (int i = 0; i < within_ms * 10; ++i) {
      if (waitpid(pid, &st, WNOHANG) == pid) {
        pid = -1;
        return st;
      }
      usleep(100);
    }
    return -1;
  }
  static int64_t now_ns() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return int64_t{t.tv_sec} * 1000000000 + t.tv_nsec;
  }

  pid_t pid = -1;

 private:
  [[noreturn]] void run(const keying& key, int up, int go) {
    rlimit nocore{0, 0};
    setrlimit(RLIMIT_CORE, &nocore);  // no core file left behind
    int nul = open("/dev/null", O_RDWR);
    termios modes{};
    ttysig::arm(nul, nul, modes, modes);  // the handlers, as the logger's terminal has them
    std::shared_ptr<void> keyed = key();
    if (!keyed) _exit(3);
    (void)!write(up, "K", 1);
    char g = 0;
    if (how_ == childend::segv || how_ == childend::abort) {
      (void)!read(go, &g, 1);
      int64_t at = now_ns();
      (void)!write(up, &at, sizeof at);
      if (how_ == childend::segv) raise(SIGSEGV);
      std::abort();
    }
    // Short sleeps rather than pause(): the thread checker hands a signal over at a call it knows.
    for (;;) usleep(10000);
  }
  childend how_;
  int up_ = -1, go_ = -1;
};

}  // namespace kob::testing
