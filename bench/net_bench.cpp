// The network link of a multi-operator station, end to end: two real build/kob processes (A and
// B), each on a pseudo-terminal read through libvterm, sharing a contest through a real Mosquitto
// broker started here on 127.0.0.1 and a free port.
//
//   build/bench/bench_net_bench                                   all of it, about four minutes
//   build/bench/bench_net_bench --benchmark_filter=commit_to_dupe  the latency alone
//   build/bench/bench_net_bench --benchmark_filter=idle            the idle costs alone
//
// commit_to_dupe: 100 contacts. For each, B types the call (the worked-before area is drawn
// empty), then A gets the contact's keys as one burst. The interval runs from the moment A's log
// file has grown by its 202-byte record (seen through inotify; the line is written, then synced,
// then published) to the moment the bytes that complete B's worked-before line for that call,
// with "@A", have been read from B's terminal and fed to the terminal emulator. key_* is the
// same end seen from the write of A's last key. With DBZ=1 (the demo station) B starts its two
// dupe beeps as it draws the line; the dbz:0 row shows the link without them. Median and worst
// in ms.
//
// idle: one logger left at a screen for a while, with the link up (KOB_NET) and without:
// wakeups per minute (voluntary context switches of all its threads, each a sleep that ended;
// /proc/<pid>/task/*/status), switches per minute (voluntary and involuntary), and CPU seconds
// per minute (utime + stime, /proc/<pid>/stat, 10 ms ticks), at the entry screen for 60 s and at
// the opening screen ("何かキーを押してください。", which waits up to 60 s for a key) for 30 s.
// net:2 is the entry screen with a broker that never answers the connect (a host gone from the
// network). The load average before and after is in each row's label.
//
// KOB_BENCH_KOB=/path/to/kob runs another build of the logger instead of build/kob (to compare
// before and after a change). Benchmarks report and gate nothing; this one needs mosquitto
// (Debian mosquitto) and skips with its reason without it.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <iconv.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <netinet/in.h>
#include <arpa/inet.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ptylogger.h"

namespace {

using namespace kob::bench;

int free_port() {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
  close(s);
  return ntohs(a.sin_port);
}

bool port_open(int port) {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<uint16_t>(port));
  bool ok = connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  close(s);
  return ok;
}

bool on_path(const char* prog) {
  std::string cmd = std::string("command -v ") + prog + " >/dev/null 2>&1";
  return std::system(cmd.c_str()) == 0;
}

// A private mosquitto on 127.0.0.1, stopped when this goes.
struct broker {
  pid_t pid = -1;
  int port = 0;
  explicit broker(const fs::path& dir) {
    port = free_port();
    fs::path conf = dir / "mosquitto.conf";
    std::ofstream(conf) << "listener " << port << " 127.0.0.1\nallow_anonymous true\n";
    std::string log = (dir / "mosquitto.log").string();
    pid = fork();
    if (pid == 0) {
      int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(fd, 1);
      dup2(fd, 2);
      execlp("mosquitto", "mosquitto", "-c", conf.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    for (int i = 0; i < 100 && !port_open(port); ++i) usleep(50000);
  }
  ~broker() {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
  }
  bool up() const { return pid > 0 && port_open(port); }
};

// A broker that never answers: a listening socket whose queue is kept full, so a connect to it
// stays pending (the SYN goes unanswered) as with a broker host gone from the network.
struct deaf_broker {
  int fd = -1;
  int port = 0;
  std::vector<int> fillers;
  deaf_broker() {
    fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    listen(fd, 0);
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    port = ntohs(a.sin_port);
    for (int i = 0; i < 3; ++i) {
      int s = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
      (void)connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
      fillers.push_back(s);
    }
    usleep(200000);
  }
  ~deaf_broker() {
    for (int s : fillers) close(s);
    close(fd);
  }
};

// Whether B's worked-before area shows A's contact with call: the line with "@A" and the call.
// The link is up: the test broker takes anonymous clients, so the title row says NET無認証 (NET接続
// where the broker asked for a password).
bool link_up(const logger& l) { return l.shows(utf(u8"NET無認証")) || l.shows(utf(u8"NET接続")); }

bool dupe_shown(const logger& b, const std::string& call) {
  for (int r = 0; r < rows; ++r) {
    std::string line = b.vt.row(r);
    if (line.find("@A") != std::string::npos && line.find(call) != std::string::npos) return true;
  }
  return false;
}

void commit_to_dupe(benchmark::State& state) {
  const bool dbz = state.range(0) != 0;
  constexpr int contacts = 100;
  if (!on_path("mosquitto")) return state.SkipWithError("mosquitto not installed (Debian mosquitto)");
  tempdir tmp;
  broker mq(tmp.path);
  if (!mq.up()) return state.SkipWithError("the broker did not start");
  for (const char* s : {"A", "B"}) {
    if (!make_station(tmp.path / s)) return state.SkipWithError("the demo station could not be made");
    if (!dbz) cfg_set(tmp.path / s / "KOB.CFG", "DBZ", "0");
  }
  auto env = [&](const char* station) {
    return std::vector<std::string>{"KOB_NET=127.0.0.1:" + std::to_string(mq.port),
                                    std::string("KOB_STATION=") + station, "KOB_CONTEST=bench"};
  };
  std::string label = loadavg();
  std::vector<double> commit_ms, key_ms;
  for (auto _ : state) {
    logger a(tmp.path / "A", env("A")), b(tmp.path / "B", env("B"));
    if (!open_entry(a, {&a, &b}) || !open_entry(b, {&a, &b})) return give_up(state, "a logger did not reach its entry form", {&a, &b});
    if (!pump({&a, &b}, [&] { return link_up(a) && link_up(b); }, 10000))
      return give_up(state, "a logger did not reach the broker", {&a, &b});
    fs::path log = tmp.path / "A" / "KOB_LOG.TXT";
    struct stat st0{};
    const off_t base = stat(log.c_str(), &st0) == 0 ? st0.st_size : 0;
    int in = inotify_init1(IN_NONBLOCK);
    inotify_add_watch(in, (tmp.path / "A").c_str(), IN_MODIFY | IN_CREATE);
    for (int i = 0; i < contacts; ++i) {
      std::string call = call_of(i);
      // B has the call in its form, its worked-before area drawn, and is waiting for keys.
      b.type(call);
      if (!pump({&a, &b}, [&] { return b.cursor_at(portable_col, form_row); }, 10000))
        return give_up(state, "B did not take the call", {&a, &b});
      pump({&a, &b}, [&] { return now_ms() - b.last_read > 100; }, 2000);
      double grown = 0;
      auto watch = [&] {
        char buf[4096];
        while (read(in, buf, sizeof buf) > 0) {
        }
        struct stat st{};
        if (grown == 0 && stat(log.c_str(), &st) == 0 && st.st_size >= base + (i + 1) * record_size) grown = now_ms();
      };
      a.type(call + "\r13M\r\r");
      double keyed = now_ms();
      if (!pump({&a, &b}, [&] { return grown > 0 && dupe_shown(b, call); }, 10000, in, watch))
        return give_up(state, "B never showed A's " + call + " as worked", {&a, &b});
      double shown = b.last_read;
      commit_ms.push_back(shown - grown);
      key_ms.push_back(shown - keyed);
      // B's page cleared (Tab), A ready for its next contact.
      b.type("\t");
      if (!pump({&a, &b}, [&] { return b.cursor_at(call_col, form_row) && a.cursor_at(call_col, form_row); }, 10000))
        return give_up(state, "a form did not come back to the call field", {&a, &b});
    }
    close(in);
  }
  state.counters["contacts"] = static_cast<double>(commit_ms.size());
  state.counters["commit_median_ms"] = median(commit_ms);
  state.counters["commit_worst_ms"] = *std::max_element(commit_ms.begin(), commit_ms.end());
  state.counters["key_median_ms"] = median(key_ms);
  state.counters["key_worst_ms"] = *std::max_element(key_ms.begin(), key_ms.end());
  state.SetLabel(label + " / " + loadavg());
}
BENCHMARK(commit_to_dupe)->ArgName("dbz")->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kSecond);

struct usage {
  double switches = 0, voluntary = 0, cpu_s = 0;
};

usage usage_of(pid_t pid) {
  usage u;
  for (const auto& t : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task")) {
    std::istringstream in(slurp(t.path() / "status"));
    for (std::string line; std::getline(in, line);) {
      if (line.find("ctxt_switches:") == std::string::npos) continue;
      double n = std::stod(line.substr(line.find(':') + 1));
      u.switches += n;
      if (line.rfind("voluntary", 0) == 0) u.voluntary += n;
    }
  }
  // utime and stime, the 14th and 15th fields, after the command's parentheses.
  std::string stat = slurp("/proc/" + std::to_string(pid) + "/stat");
  std::istringstream in(stat.substr(stat.rfind(')') + 2));
  std::string field;
  double ticks = 0;
  for (int f = 3; f <= 15 && in >> field; ++f)
    if (f >= 14) ticks += std::stod(field);
  u.cpu_s = ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
  return u;
}

// One logger left alone at a screen: state.range(0) 0 without the link, 1 with the link up, 2
// with a broker that never answers the connect; state.range(1) 1 at the entry screen (60 s), 0 at
// the opening screen (30 s).
void idle(benchmark::State& state) {
  const int net = static_cast<int>(state.range(0));
  const bool entry = state.range(1) != 0;
  if (net == 1 && !on_path("mosquitto")) return state.SkipWithError("mosquitto not installed (Debian mosquitto)");
  tempdir tmp;
  std::unique_ptr<broker> mq;
  std::unique_ptr<deaf_broker> deaf;
  int port = 0;
  if (net == 1) {
    mq = std::make_unique<broker>(tmp.path);
    if (!mq->up()) return state.SkipWithError("the broker did not start");
    port = mq->port;
  } else if (net == 2) {
    deaf = std::make_unique<deaf_broker>();
    port = deaf->port;
  }
  if (!make_station(tmp.path / "A")) return state.SkipWithError("the demo station could not be made");
  std::vector<std::string> env;
  if (net) env = {"KOB_NET=127.0.0.1:" + std::to_string(port), "KOB_STATION=A", "KOB_CONTEST=bench"};
  const double seconds = entry ? 60 : 30;
  std::string label = loadavg();
  usage before, after;
  for (auto _ : state) {
    logger a(tmp.path / "A", env);
    if (entry) {
      if (!open_entry(a, {&a})) return give_up(state, "the logger did not reach its entry form", {&a});
      if (net && !pump({&a}, [&] { return net == 1 ? link_up(a) : a.shows(utf(u8"NET切断")); }, 10000))
        return give_up(state, "the logger did not reach the broker", {&a});
    } else if (!pump({&a}, [&] { return a.shows(utf(u8"何かキーを押してください。")); }, 20000)) {
      return give_up(state, "the logger did not reach its opening screen", {&a});
    }
    pump({&a}, [] { return false; }, 2000);  // past the start's own work
    before = usage_of(a.pid);
    pump({&a}, [] { return false; }, static_cast<int>(seconds * 1000));
    after = usage_of(a.pid);
  }
  double per_min = 60 / seconds;
  state.counters["wakeups_per_min"] = (after.voluntary - before.voluntary) * per_min;
  state.counters["switches_per_min"] = (after.switches - before.switches) * per_min;
  state.counters["cpu_s_per_min"] = (after.cpu_s - before.cpu_s) * per_min;
  state.SetLabel(label + " / " + loadavg());
}
BENCHMARK(idle)
    ->ArgNames({"net", "entry"})
    ->Args({1, 1})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({0, 0})
    ->Args({2, 1})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
