// The child program on the terminal handed back whole, and the terminal taken again after it.
#include "platform/childrun.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace kob {
namespace {

// The keys of the terminal reach every process of its foreground group: while the child runs
// they are the child's alone.
constexpr int held_signals[] = {SIGINT, SIGQUIT, SIGTSTP};
constexpr int nheld = sizeof held_signals / sizeof held_signals[0];

}  // namespace

int ttychild::run(const std::vector<std::string>& argv, bool pause) {
  if (argv.empty()) return -1;
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  d_.flush();
  t_.suspend();
  struct sigaction ignore {}, old[nheld];
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  for (int i = 0; i < nheld; ++i) sigaction(held_signals[i], &ignore, &old[i]);

  int status = -1;
  pid_t pid = ::fork();
  if (pid == 0) {
    for (int sig : held_signals) signal(sig, SIG_DFL);
    signal(SIGXFSZ, SIG_DFL);  // the logger's own writes take the limit as an error; others not
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    ::execvp(args[0], args.data());
    ::_exit(127);
  }
  if (pid > 0) {
    int ws = 0;
    while (::waitpid(pid, &ws, 0) < 0 && errno == EINTR) {
    }
    status = WIFEXITED(ws) ? WEXITSTATUS(ws) : -1;
    if (status == 127) status = -1;
  }
  if (pause && status >= 0) {
    static const char prompt[] = "\n-- RETURN --";
    (void)!::write(1, prompt, sizeof prompt - 1);
    char c = 0;
    while (::read(0, &c, 1) == 1 && c != '\n') {
    }
  }
  for (int i = 0; i < nheld; ++i) sigaction(held_signals[i], &old[i], nullptr);
  t_.resume();
  return status;
}

}  // namespace kob
