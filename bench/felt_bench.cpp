// What the operator waits for, measured on the real program as a terminal sees it: the start to
// the opening prompt, the key that completes a worked call to its dupe line, and an export run
// from a script. Each runs build/kob (or KOB_BENCH_KOB) on the demo station with a log of 4000
// contacts, on a pseudo-terminal read through libvterm; times are wall-clock ms, median and worst.
//
//   build/bench/bench_felt_bench
//   KOB_BENCH_KOB=/old/build/kob build/bench/bench_felt_bench    the same figures for another build
//   KOB_BENCH_BEFORE=/old/build/kob build/bench/bench_felt_bench --benchmark_filter=cli_export
//                                  the export of another build beside this one's, in the same rounds
//
// exec_to_prompt: from just before the fork to the moment "何かキーを押してください。" has been read
// from the terminal; the jingle sounds beside it.
// key_to_dupe_mark: at the entry form, the six letters of a call that the log holds on the same
// band and mode are written at once (the sixth fills the field and leaves it); from the write to
// the moment the worked-before line of that call is on the terminal, beeps on (dbz:1, the demo's
// setting) and off (dbz:0).
// cli_export: `kob --export adif` of the 4000 contacts as a process, wall, CPU (user + system of
// the child) and minor page faults, medians of 30 rounds, beside awk writing the same number of
// ADIF lines from the same file in the same rounds; the ratios are kob's medians over awk's.
#include <sys/resource.h>

#include "ptylogger.h"

namespace {

using namespace kob::bench;

constexpr int contacts = 4000;

// The call of the i-th contact of the log: JA<digit><three letters>.
std::string logcall(int i) {
  std::string c = "JA0AAA";
  c[2] = static_cast<char>('0' + i % 10);
  c[3] = static_cast<char>('A' + i % 26);
  c[4] = static_cast<char>('A' + i / 26 % 26);
  c[5] = static_cast<char>('A' + i / 676 % 26);
  return c;
}

// The demo station with a log of 4000 contest contacts on 7 MHz CW, 202 bytes each.
bool make_contest(const fs::path& dir) {
  if (!make_station(dir)) return false;
  std::ofstream log(dir / "KOB_LOG.TXT", std::ios::binary);
  for (int i = 0; i < contacts; ++i) {
    char when[16], rcvd[8], line[256];
    std::snprintf(when, sizeof when, "1220%02d%02d", i / 60 % 24, i % 60);
    std::snprintf(rcvd, sizeof rcvd, "%02dM", 1 + i % 47);
    int n = std::snprintf(line, sizeof line,
                          "%-6s %-3s%-6s%-6s%-4s   %-3s%-12s%-1s  26%sJ%-3s%-3s%-28s%-54s%-2s%-26s%-26s\r\n",
                          logcall(i).c_str(), "", "", "", "7", "CW", "", "", when, "599", "599", "", "", "C",
                          "10M", rcvd);
    log.write(line, n);
  }
  return static_cast<bool>(log);
}

void report(benchmark::State& state, std::vector<double> ms, const char* name) {
  state.counters[std::string(name) + "_median_ms"] = median(ms);
  state.counters[std::string(name) + "_worst_ms"] = ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end());
}

void exec_to_prompt(benchmark::State& state) {
  tempdir tmp;
  if (!make_contest(tmp.path)) return state.SkipWithError("cannot make the station");
  std::vector<double> ms;
  for (auto _ : state) {
    for (int run = 0; run < 10; ++run) {
      double t0 = now_ms();
      logger l(tmp.path, {});
      std::vector<logger*> all{&l};
      if (!pump(all, [&] { return l.shows(utf(u8"何かキーを押してください。")); }, 20000))
        return give_up(state, "the opening prompt never came", {&l});
      ms.push_back(now_ms() - t0);
    }
  }
  report(state, ms, "prompt");
  state.SetLabel(loadavg());
}
BENCHMARK(exec_to_prompt)->Iterations(1)->Unit(benchmark::kSecond);

// Whether the worked-before area (any row but the form's) shows call.
bool worked_shown(const logger& l, const std::string& call) {
  for (int r = 0; r < rows; ++r)
    if (r != form_row && l.vt.row(r).find(call) != std::string::npos) return true;
  return false;
}

void key_to_dupe_mark(benchmark::State& state) {
  const bool dbz = state.range(0) != 0;
  tempdir tmp;
  if (!make_contest(tmp.path)) return state.SkipWithError("cannot make the station");
  cfg_set(tmp.path / "KOB.CFG", "DBZ", dbz ? "1" : "0");
  std::vector<double> ms;
  for (auto _ : state) {
    logger l(tmp.path, {});
    std::vector<logger*> all{&l};
    if (!open_entry(l, all)) return give_up(state, "the entry form never came", {&l});
    // Early contacts only: the log area shows the last ones.
    for (int i = 1; i <= 40; ++i) {
      std::string call = logcall(i * 7);
      double t0 = now_ms();
      l.type(call);
      if (!pump(all, [&] { return worked_shown(l, call); }, 5000))
        return give_up(state, "the dupe line of " + call + " never came", {&l});
      ms.push_back(now_ms() - t0);
      // F1 to the call field, CTRL+Y clears it; then the beeps of this one have ended.
      l.type("\x1bOP\x19");
      pump(all, [] { return false; }, 300);
    }
  }
  report(state, ms, "dupe");
  state.SetLabel(loadavg());
}
BENCHMARK(key_to_dupe_mark)->ArgName("dbz")->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kSecond);

// What one process run cost: wall ms, CPU ms (user + system), minor page faults.
struct runcost {
  double wall = 0, cpu = 0, faults = 0;
};

// Runs argv to its end with output to out; false when it did not end with status 0.
bool run_process(const std::vector<std::string>& argv, const fs::path& dir, const fs::path& out, runcost& cost) {
  rusage before{}, after{};
  getrusage(RUSAGE_CHILDREN, &before);
  double t0 = now_ms();
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(127);
    setenv("KOB_DIR", dir.c_str(), 1);
    int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(fd, 1);
    std::vector<char*> a;
    for (const std::string& s : argv) a.push_back(const_cast<char*>(s.c_str()));
    a.push_back(nullptr);
    execvp(a[0], a.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  cost.wall = now_ms() - t0;
  getrusage(RUSAGE_CHILDREN, &after);
  auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3; };
  cost.cpu = ms(after.ru_utime) - ms(before.ru_utime) + ms(after.ru_stime) - ms(before.ru_stime);
  cost.faults = static_cast<double>(after.ru_minflt - before.ru_minflt);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The runs of one program: their medians as counters named after it.
struct runs {
  std::vector<double> wall, cpu, faults;
  void add(const runcost& c) {
    wall.push_back(c.wall);
    cpu.push_back(c.cpu);
    faults.push_back(c.faults);
  }
  void report(benchmark::State& state, const std::string& name) const {
    state.counters[name + "_wall_ms"] = median(wall);
    state.counters[name + "_cpu_ms"] = median(cpu);
    state.counters[name + "_faults"] = median(faults);
  }
};

// KOB_BENCH_BEFORE=/old/build/kob runs that build's export too, in turn with this one's, so that
// both meet the same load.
void cli_export(benchmark::State& state) {
  tempdir tmp;
  if (!make_contest(tmp.path)) return state.SkipWithError("cannot make the station");
  const std::string awk_adif =
      "{printf \"<CALL:6>%s <QSO_DATE:8>2026%s <TIME_ON:4>%s <BAND:3>40m <MODE:2>CW <RST_SENT:3>599 "
      "<RST_RCVD:3>599 <STX_STRING:3>10M <SRX_STRING:3>%s <EOR>\\n\", substr($0,1,6), substr($0,43,4), "
      "substr($0,47,4), substr($0,151,3)}";
  const char* before_env = std::getenv("KOB_BENCH_BEFORE");
  const std::string before = before_env ? before_env : "";
  auto export_argv = [&](const std::string& prog) {
    return std::vector<std::string>{prog, "--export", "adif", "-o", (tmp.path / "X.ADI").string()};
  };
  constexpr int rounds = 30;
  runs kob, awk, old;
  for (auto _ : state) {
    for (int i = 0; i < rounds; ++i) {
      runcost c;
      if (!run_process(export_argv(kob_program()), tmp.path, tmp.path / "out.txt", c))
        return state.SkipWithError("kob --export failed");
      kob.add(c);
      run_process({"awk", awk_adif, (tmp.path / "KOB_LOG.TXT").string()}, tmp.path, tmp.path / "awk.adi", c);
      awk.add(c);
      if (before.empty()) continue;
      if (!run_process(export_argv(before), tmp.path, tmp.path / "out.txt", c))
        return state.SkipWithError("the other build's kob --export failed");
      old.add(c);
    }
  }
  kob.report(state, "kob");
  awk.report(state, "awk");
  auto ratio = [](const std::vector<double>& a, const std::vector<double>& b) {
    return median(b) > 0 ? median(a) / median(b) : 0;
  };
  state.counters["wall_ratio"] = ratio(kob.wall, awk.wall);
  state.counters["cpu_ratio"] = ratio(kob.cpu, awk.cpu);
  if (!before.empty()) {
    old.report(state, "before");
    state.counters["before_wall_ratio"] = ratio(old.wall, awk.wall);
    state.counters["before_cpu_ratio"] = ratio(old.cpu, awk.cpu);
  }
  state.SetLabel(loadavg());
}
BENCHMARK(cli_export)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
