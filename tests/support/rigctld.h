// Test helper: a real rigctld serving the rig library's dummy radio (model 1) on the loopback,
// ended with the object, and rigctl run against it as another program on the station would.
#pragma once
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <memory>
#include <string>
#include <utility>

#include "rig/riglink.h"
#include "rig/rigptt.h"
#include "support/freeport.h"

namespace kob::testing {

inline bool have_program(const char* prog) {
  std::string cmd = std::string("command -v ") + prog + " >/dev/null 2>&1";
  return std::system(cmd.c_str()) == 0;
}

struct rigctld {
  int port = free_port();
  pid_t pid = -1;
  // The daemon's trace of the commands it took, where the text of a CW send shows.
  std::string log = "/tmp/kob_rigctld_" + std::to_string(getpid()) + "_" + std::to_string(port);

  static bool installed() { return have_program("rigctld") && have_program("rigctl"); }
  std::string where() const { return "127.0.0.1:" + std::to_string(port); }
  void start() {
    pid = fork();
    if (pid == 0) {
      std::string p = std::to_string(port);
      int out = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
      dup2(out, 1);
      dup2(out, 2);
      execlp("rigctld", "rigctld", "-m", "1", "-P", "RIG", "-T", "127.0.0.1", "-t", p.c_str(), "-vvvvv",
             nullptr);
      _exit(127);
    }
  }
  void stop() {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
      pid = -1;
    }
  }
  ~rigctld() {
    stop();
    unlink(log.c_str());
  }
  std::string trace() const {
    std::string text;
    if (FILE* f = fopen(log.c_str(), "r")) {
      char buf[4096];
      size_t n;
      while ((n = fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
      fclose(f);
    }
    return text;
  }
  // One rigctl command against the daemon; its answer, or nothing when it failed.
  std::optional<std::string> ask(const std::string& args) const {
    std::string cmd = "rigctl -m 2 -r " + where() + " " + args + " 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return std::nullopt;
    std::string out;
    char buf[256];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    if (pclose(p) != 0) return std::nullopt;
    return out;
  }
  bool rigctl(const std::string& args) const { return ask(args).has_value(); }
  // The dummy radio's PTT as the daemon has it: "1" keyed, "0" not.
  std::string ptt() const {
    std::string t = ask("t").value_or("?");
    while (!t.empty() && (t.back() == '\n' || t.back() == '\r')) t.pop_back();
    return t;
  }
  bool ready() const {
    for (int i = 0; i < 100; ++i) {
      if (rigctl("f")) return true;
      usleep(50000);
    }
    return false;
  }
};

// The radio's PTT keyed through a radio the rig library drives itself: rigctld's, reached through
// the library's network model (2) as any radio model is driven, so another process sees its PTT;
// through_daemon: as the rigctld setting (host:port) instead, with the PTT's spare connection.
// What keeps it keyed, or null when the link did not come up.
inline std::shared_ptr<void> keyed_radio(const std::string& rigctld, const riglink::timing& t,
                                         bool through_daemon = false) {
  auto link = std::make_shared<riglink>(*rigspec_parse(through_daemon ? rigctld : "2," + rigctld), t);
  for (int i = 0; i < 200 && !link->status().up; ++i) usleep(50000);
  if (!link->status().up) return nullptr;
  auto ptt = std::make_shared<rigptt>(*link);
  if (!ptt->releasable()) return nullptr;
  ptt->on();
  return std::make_shared<std::pair<std::shared_ptr<riglink>, std::shared_ptr<rigptt>>>(link, ptt);
}

}  // namespace kob::testing
