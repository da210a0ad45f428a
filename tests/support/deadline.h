// Test helper: runs a piece of the program in a child process with a deadline, so a call that
// would block for good fails the test instead of hanging it.
#pragma once
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>

#include "support/waitfor.h"

namespace kob::testing {

// The child's exit status (f's result, 0..255), or nullopt when it had not ended after limit_ms
// (it is killed then). A child that died of a signal gives 128 + the signal.
template <class F>
std::optional<int> in_child(F f, int limit_ms = 10000) {
  pid_t pid = ::fork();
  if (pid == 0) ::_exit(f() & 0xFF);
  if (pid < 0) return 255;
  int status = 0;
  bool ended = waitfor([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, limit_ms);
  if (!ended) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return std::nullopt;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace kob::testing
