// What a keystroke costs the logger, set beside the floor: bench/floor.c, which only polls, reads
// the key and writes a cursor move and the character back. Both run on pseudo-terminals read
// through libvterm, side by side in one run, so the machine's load weighs on both alike.
//
//   build/bench/bench_keycost_bench
//   KOB_BENCH_KOB=/old/build/kob build/bench/bench_keycost_bench    the same for another build
//   KOB_BENCH_BEFORE=/old/build/kob build/bench/bench_keycost_bench keystroke: that build too, in
//                                   turn with the two others (before_ratio)
//
// keystroke: 600 keys into the call field (a character, then DEL, again and again), each written
// once the terminal has shown the one before and paced 20 ms apart, past the display's frame
// interval; the floor and the logger take each key in turn, so both run under the load of the
// same moments. keys:0 types a digit; keys:1 a capital, which a terminal without key release
// reports sends with SHIFT, so the function key line shows its SHIFT row for it and its own
// again at the DEL: each key redraws that row too. The cost of a key is the CPU time of all the
// program's threads over the keys (/proc/<pid>/task/*/schedstat, in ns), less its idle CPU over
// as long a span measured right after, divided by the keys: floor_us and kob_us, the medians of
// three rounds, and ratio, the median of the rounds' ratios. kob_bytes_per_key is what the
// logger wrote to its terminal per key, the idle span's bytes (the clock) taken off the same way.
// main_wakeups and other_wakeups are the times the logger's main thread and its other threads
// were put on a CPU a key, the idle ones taken off: 1 and 0 when a key wakes nothing but the
// thread that reads it.
//
// commit: 40 contacts of varied calls and numbers typed into the logger, each but its last
// Return at once; the Return that writes it is measured: bytes_per_commit is what the logger
// wrote to its terminal for it (the median), cell_bytes what the cells whose content changed on
// the screen hold as UTF-8, and their ratio; least_bytes what no frame could send less than for
// those cells (their text, a byte to reach each of their runs, four for each of their looks:
// colours and attributes) and its ratio to cell_bytes; runs and looks their counts, moves, pens,
// text and other what the commit's bytes went to, on average. Once the log area is full, every
// commit scrolls it by a line. cols:80 on a terminal of the screen's 80 x 25, cols:100 on one
// wider and taller (100 x 30), where a line a scroll blanks is blanked beyond the screen too.
//
// slow_link: the logger's terminal read at 1200 bytes a second (9600 bit/s), 10 ms at a time,
// as over ssh on a mobile link. A whole contact is typed as one burst; burst_ms is the time from
// its write to the moment the terminal shows the contact written (the next page's number, the
// call in the log area), median and worst of 10; queued_bytes what the logger had written
// beyond what the slow reader had taken when the screen was complete (frames in between that
// were dropped are never sent at all).
#include <sys/ioctl.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ptylogger.h"

namespace {

using namespace kob::bench;

constexpr int keys = 600;
constexpr double key_pace_ms = 20;
constexpr int idle_ms = 4000;
constexpr int rounds = 3;

// What the scheduler counts of a process (/proc/<pid>/task/*/schedstat): time on the CPU in ns
// and times it was put on a CPU, of the main thread and of all the others.
struct sched {
  double main_ns = 0, main_runs = 0, others_ns = 0, others_runs = 0;
};

sched sched_of(pid_t pid) {
  sched s;
  std::error_code ec;
  for (const auto& t : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
    std::istringstream in(slurp(t.path() / "schedstat"));  // time on the CPU, waiting, slices
    double ns = 0, wait = 0, runs = 0;
    in >> ns >> wait >> runs;
    bool main = t.path().filename() == std::to_string(pid);
    (main ? s.main_ns : s.others_ns) += ns;
    (main ? s.main_runs : s.others_runs) += runs;
  }
  return s;
}

struct keyrun {
  double us_per_key = 0, bytes_per_key = 0;
  double main_wakeups = 0, others_wakeups = 0, others_us = 0;  // a key, idle taken off
};

// The keys into each program in turn, each written once the program before has answered its
// own, then as long again without them: both see the machine's load of the same moments.
// False when a key was never answered.
bool run_keys(const std::vector<logger*>& ls, const char* key, std::vector<keyrun>& out) {
  const size_t n = ls.size();
  std::vector<sched> s0(n), s1(n), s2(n);
  std::vector<uint64_t> b0(n), b1(n), b2(n);
  for (size_t j = 0; j < n; ++j) s0[j] = sched_of(ls[j]->pid), b0[j] = ls[j]->bytes_read;
  double t0 = now_ms();
  for (int i = 0; i < keys; ++i) {
    double sent = now_ms();
    for (logger* l : ls) {
      uint64_t before = l->bytes_read;
      l->type(i % 2 == 0 ? key : "\x7f");
      if (!pump(ls, [&] { return l->bytes_read > before; }, 2000)) return false;
    }
    pump(ls, [&] { return now_ms() - sent >= key_pace_ms; }, static_cast<int>(key_pace_ms) + 10);
  }
  pump(ls, [] { return false; }, 50);  // the last frame's tail
  double span = now_ms() - t0;
  for (size_t j = 0; j < n; ++j) s1[j] = sched_of(ls[j]->pid), b1[j] = ls[j]->bytes_read;
  pump(ls, [] { return false; }, idle_ms);
  for (size_t j = 0; j < n; ++j) s2[j] = sched_of(ls[j]->pid), b2[j] = ls[j]->bytes_read;
  const double scale = span / idle_ms;
  auto busy = [&](double a, double b, double c) { return ((b - a) - (c - b) * scale) / keys; };
  out.assign(n, {});
  for (size_t j = 0; j < n; ++j) {
    out[j].us_per_key = busy(s0[j].main_ns + s0[j].others_ns, s1[j].main_ns + s1[j].others_ns,
                             s2[j].main_ns + s2[j].others_ns) / 1000;
    out[j].bytes_per_key = busy(static_cast<double>(b0[j]), static_cast<double>(b1[j]), static_cast<double>(b2[j]));
    out[j].main_wakeups = busy(s0[j].main_runs, s1[j].main_runs, s2[j].main_runs);
    out[j].others_wakeups = busy(s0[j].others_runs, s1[j].others_runs, s2[j].others_runs);
    out[j].others_us = busy(s0[j].others_ns, s1[j].others_ns, s2[j].others_ns) / 1000;
  }
  return true;
}

void keystroke(benchmark::State& state) {
  const char* key = state.range(0) ? "A" : "1";
  const char* before_kob = std::getenv("KOB_BENCH_BEFORE");
  const bool with_before = before_kob && *before_kob;
  tempdir tmp;
  if (!make_station(tmp.path)) return state.SkipWithError("cannot make the station");
  std::vector<double> floor_us, kob_us, kob_bytes, ratios, before_ratios, wakeups, others;
  for (auto _ : state) {
    logger kob(tmp.path, {});
    logger fl(tmp.path, {}, std::string(KOB_BINARY_DIR) + "/bench/bench_floor");
    std::unique_ptr<logger> before;
    std::vector<logger*> all{&fl, &kob};
    if (with_before) all.push_back((before = std::make_unique<logger>(tmp.path, std::vector<std::string>{}, before_kob)).get());
    if (!pump(all, [&] { return fl.shows("floor"); }, 10000)) return give_up(state, "the floor never started", {&fl});
    for (size_t j = 1; j < all.size(); ++j)
      if (!open_entry(*all[j], all)) return give_up(state, "a logger did not reach its entry form", {all[j]});
    pump(all, [] { return false; }, 2000);  // past the start's own work
    for (int r = 0; r < rounds; ++r) {
      std::vector<keyrun> run;
      if (!run_keys(all, key, run)) return give_up(state, "a key was never answered", {&fl, &kob});
      const keyrun &f = run[0], &k = run[1];
      floor_us.push_back(f.us_per_key);
      kob_us.push_back(k.us_per_key);
      ratios.push_back(k.us_per_key / f.us_per_key);
      kob_bytes.push_back(k.bytes_per_key);
      wakeups.push_back(k.main_wakeups);
      others.push_back(k.others_wakeups);
      std::fprintf(stderr,
                   "round %d: floor %.1f us, kob %.1f us a key (%.2fx), kob %.0f bytes a key; wakeups a key: "
                   "floor %.2f, kob %.2f of the main thread, %.2f of the others (%.1f us)\n",
                   r + 1, f.us_per_key, k.us_per_key, k.us_per_key / f.us_per_key, k.bytes_per_key, f.main_wakeups,
                   k.main_wakeups, k.others_wakeups, k.others_us);
      if (!with_before) continue;
      before_ratios.push_back(run[2].us_per_key / f.us_per_key);
      std::fprintf(stderr, "         the build before: %.1f us a key (%.2fx), %.0f bytes a key\n", run[2].us_per_key,
                   run[2].us_per_key / f.us_per_key, run[2].bytes_per_key);
    }
  }
  state.counters["floor_us"] = median(floor_us);
  state.counters["kob_us"] = median(kob_us);
  state.counters["ratio"] = median(ratios);
  if (with_before) state.counters["before_ratio"] = median(before_ratios);
  state.counters["kob_bytes_per_key"] = median(kob_bytes);
  state.counters["main_wakeups"] = median(wakeups);
  state.counters["other_wakeups"] = median(others);
  state.SetLabel(loadavg());
}
// The instructions a key costs the logger, counted by callgrind: unlike CPU time they do not vary
// with the machine's load, so a change to the key's path shows at once. The logger runs under
// valgrind with instrumentation off until its entry form stands, the counters are zeroed, then
// the keys (as in keystroke, paced wider for valgrind's pace) and as long again without them;
// each span is dumped and the idle one, scaled to the keys' span, is taken off.
// KOB_BENCH_CALLGRIND=DIR keeps the dumps there (callgrind_annotate DIR/keys.out.1 shows where the
// instructions go). Skipped where valgrind is not installed.
bool callgrind_control(pid_t pid, const std::string& what) {
  std::string cmd = "callgrind_control " + what + " " + std::to_string(pid) + " >/dev/null 2>&1";
  return std::system(cmd.c_str()) == 0;
}

// The instructions a dump counted (its "summary:" or "totals:" line).
double dumped_instructions(const fs::path& file) {
  std::istringstream in(slurp(file));
  for (std::string line; std::getline(in, line);)
    if (line.rfind("summary: ", 0) == 0 || line.rfind("totals: ", 0) == 0) return std::strtod(line.c_str() + 8, nullptr);
  return -1;
}

void key_instructions(benchmark::State& state) {
  constexpr int counted_keys = 200;
  constexpr double pace_ms = 80;
  const char* key = state.range(0) ? "A" : "1";
  if (std::system("valgrind --version >/dev/null 2>&1") != 0) return state.SkipWithError("valgrind is not installed");
  tempdir tmp;
  if (!make_station(tmp.path)) return state.SkipWithError("cannot make the station");
  const char* keep = std::getenv("KOB_BENCH_CALLGRIND");
  fs::path out = keep && *keep ? fs::path(keep) : tmp.path;
  fs::create_directories(out);
  std::string name = std::string("keys") + (state.range(0) ? "_capital" : "_digit") + ".out";
  for (const auto& e : fs::directory_iterator(out))
    if (e.path().filename().string().rfind(name, 0) == 0) fs::remove(e.path());
  double per_key = 0;
  for (auto _ : state) {
    logger kob(tmp.path, {}, "valgrind",
               {"--tool=callgrind", "--instr-atstart=no", "--callgrind-out-file=" + (out / name).string(),
                kob_program()});
    std::vector<logger*> all{&kob};
    if (!open_entry(kob, all)) return give_up(state, "the logger did not reach its entry form", {&kob});
    pump(all, [] { return false; }, 3000);
    if (!callgrind_control(kob.pid, "-i on") || !callgrind_control(kob.pid, "-z"))
      return give_up(state, "callgrind_control does not reach the logger", {&kob});
    double t0 = now_ms();
    for (int i = 0; i < counted_keys; ++i) {
      double sent = now_ms();
      uint64_t before = kob.bytes_read;
      kob.type(i % 2 == 0 ? key : "\x7f");
      if (!pump(all, [&] { return kob.bytes_read > before; }, 5000)) return give_up(state, "a key was never answered", {&kob});
      pump(all, [&] { return now_ms() - sent >= pace_ms; }, static_cast<int>(pace_ms) + 10);
    }
    pump(all, [] { return false; }, 100);
    callgrind_control(kob.pid, "--dump=keys");
    double span = now_ms() - t0;
    double t1 = now_ms();
    pump(all, [] { return false; }, static_cast<int>(span));
    callgrind_control(kob.pid, "--dump=idle");
    double idle_span = now_ms() - t1;
    double keys_ins = dumped_instructions(out / (name + ".1")), idle_ins = dumped_instructions(out / (name + ".2"));
    if (keys_ins < 0 || idle_ins < 0) return give_up(state, "callgrind wrote no dumps", {&kob});
    per_key = (keys_ins - idle_ins * span / idle_span) / counted_keys;
    std::fprintf(stderr, "%.0f instructions over the keys, %.0f idle (%.0f ms against %.0f ms): %.0f a key\n", keys_ins,
                 idle_ins, span, idle_span, per_key);
  }
  state.counters["instructions_per_key"] = per_key;
  state.SetLabel(loadavg());
}
BENCHMARK(key_instructions)->ArgName("keys")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

// Calls and numbers as a contest brings them: areas, prefixes and suffixes that vary.
std::string contest_call(int i) {
  std::string c = "JA1AAA";
  c[1] = "AEFHIJKLMNPQRS"[i * 5 % 14];
  c[2] = static_cast<char>('0' + i * 7 % 10);
  for (int k = 3; k < 6; ++k) c[static_cast<size_t>(k)] = static_cast<char>('A' + (i * 11 + k * 7) * (k + 3) % 26);
  return c;
}

std::string contest_number(int i) {
  char n[8];
  std::snprintf(n, sizeof n, "%02d%c", 2 + i * 13 % 46, "PLMH"[i % 4]);
  return n;
}

using snapshot = std::vector<kob::testing::vtcell>;

snapshot screen_of(const logger& l) {
  snapshot s;
  for (int r = 0; r < l.size.rows; ++r)
    for (int c = 0; c < l.size.cols; ++c) s.push_back(l.vt.cell(r, c));
  return s;
}

// The cells whose look differs between two screens: text, colours shown or attributes. The right
// half of a wide character holds no bytes of its own (its character's stand in the left half),
// and a blank's foreground does not show unless it is reversed or underlined.
struct change {
  double bytes = 0;  // the changed cells' text as UTF-8
  // The least any frame could send for them: their bytes; a byte to reach each run of them
  // after the first (the shortest move, CR, LF or BS, is one; so is a cell rewritten to bridge a
  // gap); four for each look they show beyond the one the terminal may hold already (the
  // shortest SGR, ESC [ n m, is four; an erase or a scroll blanks in the pen's colours too).
  double least = 0;
  int runs = 0, looks = 0;
};

change changed_cells(const snapshot& a, const snapshot& b, int width) {
  change ch;
  struct look {
    uint32_t bg;
    int flags;
    std::vector<uint32_t> fgs;  // the foregrounds shown in these colours and attributes
  };
  std::vector<look> looks;
  bool before = false;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto &x = a[i], &y = b[i];
    bool fg_shows = y.text != " " || y.reverse || y.underline;
    bool changed = x.text != y.text || (fg_shows && x.fg != y.fg) || x.bg != y.bg || x.reverse != y.reverse ||
                   x.underline != y.underline || x.blink != y.blink;
    if (i % static_cast<size_t>(width) == 0) before = false;
    if (!changed || (y.text.empty() && before)) {
      before = changed;
      continue;
    }
    ch.bytes += static_cast<double>(y.text.size());
    if (!before) ++ch.runs;
    before = true;
    int flags = y.reverse | y.underline << 1 | y.blink << 2;
    auto l = std::find_if(looks.begin(), looks.end(), [&](const look& k) { return k.bg == y.bg && k.flags == flags; });
    if (l == looks.end()) l = looks.insert(looks.end(), look{y.bg, flags, {}});
    if (fg_shows && std::find(l->fgs.begin(), l->fgs.end(), y.fg) == l->fgs.end()) l->fgs.push_back(y.fg);
  }
  for (const look& l : looks) ch.looks += std::max<int>(1, static_cast<int>(l.fgs.size()));
  ch.least = ch.bytes + std::max(ch.runs - 1, 0) + 4.0 * std::max(ch.looks - 1, 0);
  return ch;
}

// What a frame's bytes are spent on: cursor moves (CSI H, G, d, A to D, and CR, LF, BS), pen
// changes (SGR), the cells' text, and the rest (margins, lines deleted or inserted, the cursor's
// shape and visibility).
struct spending {
  double moves = 0, pens = 0, text = 0, other = 0;
};

spending spent_on(std::string_view bytes) {
  spending s;
  for (size_t i = 0; i < bytes.size();) {
    if (bytes[i] == '\r' || bytes[i] == '\n' || bytes[i] == '\b') {
      ++s.moves;
      ++i;
      continue;
    }
    if (bytes[i] != '\x1b') {
      ++s.text;
      ++i;
      continue;
    }
    size_t end = i + 2;
    while (end < bytes.size() && !(bytes[end] >= 0x40 && bytes[end] <= 0x7E)) ++end;
    double n = static_cast<double>(std::min(end + 1, bytes.size()) - i);
    char final = end < bytes.size() ? bytes[end] : 0;
    if (final == 'm')
      s.pens += n;
    else if (std::string_view("HGdABCD").find(final) != std::string_view::npos)
      s.moves += n;
    else
      s.other += n;
    i = end + 1;
  }
  return s;
}

// The logger at its entry form, past the start's own work; false, the run given up, when it never came.
bool at_entry(benchmark::State& state, logger& kob) {
  if (!open_entry(kob, {&kob})) {
    give_up(state, "the logger did not reach its entry form", {&kob});
    return false;
  }
  pump({&kob}, [] { return false; }, 1000);
  return true;
}

void commit(benchmark::State& state) {
  constexpr int contacts = 40;
  tempdir tmp;
  if (!make_station(tmp.path)) return state.SkipWithError("cannot make the station");
  const ptysize pty = state.range(0) == screen_pty.cols ? screen_pty : ptysize{};
  std::vector<double> sent, cells, least;
  spending spent;
  double runs = 0, looks = 0;
  for (auto _ : state) {
    logger kob(tmp.path, {}, kob_program(), {}, pty);
    std::vector<logger*> all{&kob};
    if (!at_entry(state, kob)) return;
    for (int i = 0; i < contacts; ++i) {
      kob.type(contest_call(i) + "\r" + contest_number(i) + "\r");
      pump(all, [] { return false; }, 150);
      snapshot before = screen_of(kob);
      uint64_t bytes0 = kob.bytes_read;
      std::string bytes;
      kob.tap = &bytes;
      kob.type("\r");
      if (!pump(all, [&] { return kob.cursor_at(call_col, form_row) && now_ms() - kob.last_read > 100; }, 5000))
        return give_up(state, "the contact was not written", {&kob});
      kob.tap = nullptr;
      sent.push_back(static_cast<double>(kob.bytes_read - bytes0));
      const change ch = changed_cells(before, screen_of(kob), pty.cols);
      cells.push_back(ch.bytes);
      least.push_back(ch.least);
      runs += ch.runs / static_cast<double>(contacts);
      looks += ch.looks / static_cast<double>(contacts);
      spending s = spent_on(bytes);
      spent.moves += s.moves / contacts;
      spent.pens += s.pens / contacts;
      spent.text += s.text / contacts;
      spent.other += s.other / contacts;
    }
  }
  state.counters["moves"] = spent.moves;
  state.counters["pens"] = spent.pens;
  state.counters["text"] = spent.text;
  state.counters["other"] = spent.other;
  state.counters["bytes_per_commit"] = median(sent);
  state.counters["cell_bytes"] = median(cells);
  state.counters["ratio"] = median(sent) / median(cells);
  state.counters["least_bytes"] = median(least);
  state.counters["least_ratio"] = median(least) / median(cells);
  state.counters["runs"] = runs;
  state.counters["looks"] = looks;
  state.SetLabel(loadavg());
}
BENCHMARK(commit)->ArgName("cols")->Arg(80)->Arg(100)->Iterations(1)->Unit(benchmark::kSecond);

// slow_link: the logger's terminal read at 1200 bytes a second (9600 bit/s), 10 ms at a time,
// as over ssh on a mobile link. A whole contact is typed as one burst; burst_ms is the time from
// its write to the moment the terminal shows the contact written (the next page's number, the
// call in the log area), median and worst of 10; queued_bytes what the logger had written
// beyond what the slow reader had taken when the screen was complete (frames in between that
// were dropped are never sent at all).
// The call stands somewhere but in the form's row: in the log area, written.
bool logged(const logger& l, const std::string& call) {
  for (int r = 0; r < rows; ++r)
    if (r != form_row && l.vt.row(r).find(call) != std::string::npos) return true;
  return false;
}

void slow_link(benchmark::State& state) {
  constexpr int contacts = 10;
  constexpr double link_bytes_per_ms = 1.2;
  tempdir tmp;
  if (!make_station(tmp.path)) return state.SkipWithError("cannot make the station");
  std::vector<double> ms, queued;
  for (auto _ : state) {
    logger kob(tmp.path, {});
    std::vector<logger*> all{&kob};
    if (!at_entry(state, kob)) return;
    for (int i = 0; i < contacts; ++i) {
      std::string call = contest_call(i + 100);
      std::string page = "No." + std::to_string(i + 2);
      double t0 = now_ms(), credit = 0, last = t0;
      kob.type(call + "\r" + contest_number(i) + "\r\r");
      bool shown = false;
      while (now_ms() - t0 < 10000) {
        usleep(10000);
        double now = now_ms();
        credit += (now - last) * link_bytes_per_ms;
        last = now;
        char buf[64];
        size_t room = std::min(sizeof buf, static_cast<size_t>(credit));
        ssize_t n = room ? read(kob.master, buf, room) : 0;
        if (n > 0) {
          credit -= static_cast<double>(n);
          kob.bytes_read += static_cast<uint64_t>(n);
          kob.vt.replies.clear();
          kob.vt.feed(std::string_view(buf, static_cast<size_t>(n)));
        }
        if (kob.shows(page) && logged(kob, call)) {
          shown = true;
          break;
        }
      }
      if (!shown) return give_up(state, "the contact never showed over the slow link", {&kob});
      ms.push_back(now_ms() - t0);
      int waiting = 0;
      ioctl(kob.master, FIONREAD, &waiting);
      queued.push_back(waiting);
      pump(all, [] { return false; }, 2000);  // the link catches up before the next contact
    }
  }
  state.counters["burst_median_ms"] = median(ms);
  state.counters["burst_worst_ms"] = *std::max_element(ms.begin(), ms.end());
  state.counters["queued_bytes"] = median(queued);
  state.SetLabel(loadavg());
}
BENCHMARK(slow_link)->Iterations(1)->Unit(benchmark::kSecond);

BENCHMARK(keystroke)->ArgName("keys")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
