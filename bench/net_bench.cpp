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
// same end seen from the write of A's last key. With DBZ=1 (the demo station) B sounds its two
// dupe beeps (up to eight display frames, about 140 ms) before it draws the line; the dbz:0 row
// shows the link without them. Median and worst in ms.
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

#include "support/vtscreen.h"

namespace {

namespace fs = std::filesystem;

constexpr int cols = 100, rows = 30;
constexpr int form_row = 8;                      // the form's first row, from 0
constexpr int call_col = 1, portable_col = 8;    // the call field and the one after it
constexpr off_t record_size = 202;

// The screen's text is UTF-8 whatever the narrow literals are compiled to.
std::string utf(const char8_t* s) { return reinterpret_cast<const char*>(s); }

double now_ms() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string loadavg() {
  std::string s = slurp("/proc/loadavg");
  return "load " + s.substr(0, s.find(' ', s.find(' ', s.find(' ') + 1) + 1));
}

// The demo station as demo.sh makes it: the text files in Shift-JIS with CR LF, the raw ones as
// they are.
bool make_station(const fs::path& dir) {
  fs::create_directories(dir);
  fs::path demo = fs::path(KOB_SOURCE_DIR) / "data" / "demo";
  iconv_t cd = iconv_open("CP932", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  for (const auto& e : fs::directory_iterator(demo)) {
    if (!e.is_regular_file()) continue;
    std::string in = slurp(e.path()), out(in.size() * 2 + 16, '\0');
    char* src = in.data();
    char* dst = out.data();
    size_t left = in.size(), room = out.size();
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &src, &left, &dst, &room) == static_cast<size_t>(-1)) return iconv_close(cd), false;
    out.resize(out.size() - room);
    std::string crlf;
    for (char c : out) {
      if (c == '\n') crlf += '\r';
      crlf += c;
    }
    std::ofstream(dir / e.path().filename(), std::ios::binary) << crlf;
  }
  iconv_close(cd);
  if (fs::is_directory(demo / "raw"))
    for (const auto& e : fs::directory_iterator(demo / "raw"))
      if (e.is_regular_file()) fs::copy_file(e.path(), dir / e.path().filename());
  return true;
}

// A line of KOB.CFG set to a value (or added under its group when it is not there).
void cfg_set(const fs::path& cfg, const std::string& key, const std::string& value) {
  std::string text = slurp(cfg), out;
  std::istringstream in(text);
  bool done = false;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(key + "=", 0) == 0) {
      line = key + "=" + value + "\r";
      done = true;
    }
    out += line + "\n";
  }
  if (!done) out = "[USER-SET]\r\n" + key + "=" + value + "\r\n" + out;
  std::ofstream(cfg, std::ios::binary) << out;
}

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

// One build/kob on a pseudo-terminal of 100 x 30, its screen kept by libvterm.
struct logger {
  pid_t pid = -1;
  int master = -1;
  kob::testing::vtscreen vt{rows, cols};
  double last_read = 0;  // when bytes were last read from its terminal

  logger(const fs::path& dir, const std::vector<std::string>& env) {
    winsize ws{};
    ws.ws_col = cols;
    ws.ws_row = rows;
    const char* other = std::getenv("KOB_BENCH_KOB");
    std::string prog = other && *other ? other : std::string(KOB_BINARY_DIR) + "/kob";
    pid = forkpty(&master, nullptr, nullptr, &ws);
    if (pid == 0) {
      if (chdir(dir.c_str()) != 0) _exit(127);
      setenv("TERM", "xterm-256color", 1);
      setenv("COLORTERM", "truecolor", 1);
      setenv("KOB_DIR", dir.c_str(), 1);
      for (const std::string& e : env) putenv(strdup(e.c_str()));
      execl(prog.c_str(), prog.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
  }
  ~logger() {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    if (master >= 0) close(master);
  }
  // Takes what the terminal has, answers its queries; false once the program is gone.
  bool take() {
    char buf[8192];
    bool got = false;
    for (;;) {
      ssize_t n = read(master, buf, sizeof buf);
      if (n <= 0) break;
      vt.replies.clear();
      vt.feed(std::string_view(buf, static_cast<size_t>(n)));
      if (!vt.replies.empty()) (void)!write(master, vt.replies.data(), vt.replies.size());
      got = true;
    }
    if (got) last_read = now_ms();
    return got;
  }
  void type(std::string_view keys) { (void)!write(master, keys.data(), keys.size()); }
  bool shows(const std::string& text) const {
    for (int r = 0; r < rows; ++r)
      if (vt.row(r).find(text) != std::string::npos) return true;
    return false;
  }
  bool cursor_at(int col, int row) const { return vt.cursor_col() == col && vt.cursor_row() == row; }
};

// A run that cannot go on says why, with the screens as they stood.
void give_up(benchmark::State& state, const std::string& why, const std::vector<const logger*>& ls) {
  for (const logger* l : ls) {
    std::fprintf(stderr, "--- screen, cursor at column %d, row %d ---\n", l->vt.cursor_col(), l->vt.cursor_row());
    for (int r = 0; r < rows; ++r) std::fprintf(stderr, "%s\n", l->vt.row(r).c_str());
  }
  state.SkipWithError(why.c_str());
}

// Polls the loggers' terminals (and a further descriptor) until done() or the deadline; on_fd runs
// when the further descriptor is readable. False on the deadline.
bool pump(const std::vector<logger*>& ls, const std::function<bool()>& done, int limit_ms,
          int extra_fd = -1, const std::function<void()>& on_fd = {}) {
  double end = now_ms() + limit_ms;
  for (;;) {
    if (done()) return true;
    double left = end - now_ms();
    if (left <= 0) return false;
    std::vector<pollfd> p;
    for (logger* l : ls) p.push_back({l->master, POLLIN, 0});
    if (extra_fd >= 0) p.push_back({extra_fd, POLLIN, 0});
    poll(p.data(), p.size(), static_cast<int>(std::min(left, 100.0)) + 1);
    for (size_t i = 0; i < ls.size(); ++i)
      if (p[i].revents) ls[i]->take();
    if (extra_fd >= 0 && (p.back().revents & POLLIN) && on_fd) on_fd();
  }
}

// Through the opening screen to the entry form, every logger's terminal served meanwhile (each
// answers the start-up's terminal queries).
bool open_entry(logger& l, const std::vector<logger*>& all) {
  if (!pump(all, [&] { return l.shows(utf(u8"何かキーを押してください。")); }, 20000)) return false;
  pump(all, [] { return false; }, 300);
  l.type(" ");
  return pump(all, [&] { return l.shows(utf(u8"【ＱＳＯデータ入力】")) && l.cursor_at(call_col, form_row); }, 10000);
}

std::string call_of(int i) {
  std::string c = "JA1AAA";
  c[3] = static_cast<char>('A' + i / 676 % 26);
  c[4] = static_cast<char>('A' + i / 26 % 26);
  c[5] = static_cast<char>('A' + i % 26);
  return c;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  size_t n = v.size();
  return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct tempdir {
  fs::path path;
  tempdir() {
    std::string t = (fs::temp_directory_path() / "kob_bench_net.XXXXXX").string();
    path = mkdtemp(t.data());
  }
  ~tempdir() { fs::remove_all(path); }
};

// Whether B's worked-before area shows A's contact with call: the line with "@A" and the call.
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
    if (!pump({&a, &b}, [&] { return a.shows(utf(u8"NET接続")) && b.shows(utf(u8"NET接続")); }, 10000))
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
      const char8_t* state_text = net == 1 ? u8"NET接続" : u8"NET切断";
      if (net && !pump({&a}, [&] { return a.shows(utf(state_text)); }, 10000))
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
