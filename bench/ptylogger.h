// Benchmark helper: the real build/kob on a pseudo-terminal read through libvterm, as an
// operator's terminal shows it, with the demo station made as demo.sh makes it.
// KOB_BENCH_KOB=/path/to/kob runs another build of the logger instead (before and after a change).
#pragma once
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <iconv.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "stationfiles/demostation.h"
#include "support/vtscreen.h"

namespace kob::bench {

namespace fs = std::filesystem;

constexpr int cols = 100, rows = 30;
// The pseudo-terminal's size: wider and taller than the screen unless told (what a terminal
// window holds beyond the screen is seen too), or the screen's own 80 x 25.
struct ptysize {
  int cols = kob::bench::cols, rows = kob::bench::rows;
};
inline constexpr ptysize screen_pty{80, 25};
constexpr int form_row = 8;                      // the form's first row, from 0
constexpr int call_col = 1, portable_col = 8;    // the call field and the one after it
constexpr off_t record_size = 202;

// The screen's text is UTF-8 whatever the narrow literals are compiled to.
inline std::string utf(const char8_t* s) { return reinterpret_cast<const char*>(s); }

inline double now_ms() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

inline std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline std::string loadavg() {
  std::string s = slurp("/proc/loadavg");
  return "load " + s.substr(0, s.find(' ', s.find(' ', s.find(' ') + 1) + 1));
}

// The demo station as demo.sh makes it: the text files in Shift-JIS with CR LF, the raw ones as
// they are, and the HAMLOG files, code table and user list of mkstation.
inline bool make_station(const fs::path& dir) {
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
  return kob::stationfiles::demo_write(dir.string(), (fs::path(KOB_SOURCE_DIR) / "data" / "codes").string());
}

// A line of KOB.CFG set to a value (or added under its group when it is not there).
inline void cfg_set(const fs::path& cfg, const std::string& key, const std::string& value) {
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

// The logger under measure: build/kob, or the one KOB_BENCH_KOB names.
inline std::string kob_program() {
  const char* other = std::getenv("KOB_BENCH_KOB");
  return other && *other ? other : std::string(KOB_BINARY_DIR) + "/kob";
}

// One build/kob on a pseudo-terminal of 100 x 30 (or size), its screen kept by libvterm.
struct logger {
  pid_t pid = -1;
  int master = -1;
  ptysize size;
  kob::testing::vtscreen vt;
  double last_read = 0;  // when bytes were last read from its terminal
  uint64_t bytes_read = 0;  // everything read from its terminal so far
  std::string* tap = nullptr;  // where set, every byte read from its terminal is added here too

  // prog: the program run on the terminal in place of the logger (the keystroke benchmark's floor,
  // or valgrind with the logger among its args).
  logger(const fs::path& dir, const std::vector<std::string>& env, const std::string& prog = kob_program(),
         const std::vector<std::string>& args = {}, ptysize pty = {})
      : size(pty), vt(pty.rows, pty.cols) {
    winsize ws{};
    ws.ws_col = static_cast<unsigned short>(size.cols);
    ws.ws_row = static_cast<unsigned short>(size.rows);
    pid = forkpty(&master, nullptr, nullptr, &ws);
    if (pid == 0) {
      if (chdir(dir.c_str()) != 0) _exit(127);
      setenv("TERM", "xterm-256color", 1);
      setenv("COLORTERM", "truecolor", 1);
      setenv("KOB_DIR", dir.c_str(), 1);
      for (const std::string& e : env) putenv(strdup(e.c_str()));
      std::vector<char*> argv{const_cast<char*>(prog.c_str())};
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execvp(prog.c_str(), argv.data());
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
      bytes_read += static_cast<uint64_t>(n);
      if (tap) tap->append(buf, static_cast<size_t>(n));
      vt.feed(std::string_view(buf, static_cast<size_t>(n)));
      if (!vt.replies.empty()) (void)!write(master, vt.replies.data(), vt.replies.size());
      got = true;
    }
    if (got) last_read = now_ms();
    return got;
  }
  void type(std::string_view keys) { (void)!write(master, keys.data(), keys.size()); }
  bool shows(const std::string& text) const {
    for (int r = 0; r < size.rows; ++r)
      if (vt.row(r).find(text) != std::string::npos) return true;
    return false;
  }
  bool cursor_at(int col, int row) const { return vt.cursor_col() == col && vt.cursor_row() == row; }
};

// A run that cannot go on says why, with the screens as they stood.
inline void give_up(benchmark::State& state, const std::string& why, const std::vector<const logger*>& ls) {
  for (const logger* l : ls) {
    std::fprintf(stderr, "--- screen, cursor at column %d, row %d ---\n", l->vt.cursor_col(), l->vt.cursor_row());
    for (int r = 0; r < l->size.rows; ++r) std::fprintf(stderr, "%s\n", l->vt.row(r).c_str());
  }
  state.SkipWithError(why.c_str());
}

// Polls the loggers' terminals (and a further descriptor) until done() or the deadline; on_fd runs
// when the further descriptor is readable. False on the deadline.
inline bool pump(const std::vector<logger*>& ls, const std::function<bool()>& done, int limit_ms,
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
inline bool open_entry(logger& l, const std::vector<logger*>& all) {
  if (!pump(all, [&] { return l.shows(utf(u8"何かキーを押してください。")); }, 20000)) return false;
  pump(all, [] { return false; }, 300);
  l.type(" ");
  return pump(all, [&] { return l.shows(utf(u8"【ＱＳＯデータ入力】")) && l.cursor_at(call_col, form_row); }, 10000);
}

inline std::string call_of(int i) {
  std::string c = "JA1AAA";
  c[3] = static_cast<char>('A' + i / 676 % 26);
  c[4] = static_cast<char>('A' + i / 26 % 26);
  c[5] = static_cast<char>('A' + i % 26);
  return c;
}

inline double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  size_t n = v.size();
  return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct tempdir {
  fs::path path;
  tempdir() {
    std::string t = (fs::temp_directory_path() / "kob_bench.XXXXXX").string();
    path = mkdtemp(t.data());
  }
  ~tempdir() { fs::remove_all(path); }
};

}  // namespace kob::bench
