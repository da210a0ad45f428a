// The entry loop's costs: one keystroke in the call field, leaving the call field, and one
// commit to a log of 4000 records; with the bytes the terminal renderer sends for each.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "entry/fields.h"
#include "entry/logarea.h"
#include "entry/loop.h"
#include "entry/pages.h"
#include "logger/cfgsetup.h"
#include "frame/screenframe.h"
#include "logger/startup.h"
#include "logger/wiring.h"
#include "platform/testing/fakechild.h"
#include "logstore/logfile.h"
#include "logstore/logline.h"
#include "platform/termrender.h"
#include "platform/testing/fakes.h"
#include "term/conout.h"
#include "term/lineedit.h"

namespace {

using namespace kob;

constexpr int logged = 3999;  // the commit writes record 4000, the last one LSZ=4000 holds

std::string record(int i) {
  logrec r;
  for (int f = 0; f < f_remarks2; ++f) r.set(f, "");
  std::string call = "JA0AAA";
  call[2] = static_cast<char>('0' + i % 10);
  call[3] = static_cast<char>('A' + i / 10 % 26);
  call[4] = static_cast<char>('A' + i / 260 % 26);
  const char* bands[] = {"3.5", "7", "14", "21", "28", "50"};
  r.set(f_call, i % 1000 == 7 ? "JA1ZZZ" : call);  // the call worked three times
  r.set(f_freq, bands[i % 6]);
  r.set(f_mode, "CW");
  r.set(f_rcvdno, std::to_string(10 + i % 50) + "M");
  r.set(f_csd, "C");
  std::string line = logrec_toline(r, 11);
  line.pop_back();
  return line + "\r\n";
}

// The logger as it stands in the entry loop with a log of 3999 contacts.
struct station {
  fakechild child;
  testing::testmachine tm;
  kobctx k{tm.m};
  std::string dir;
  termrender r;
  std::string out;

  station() {
    char name[] = "/tmp/kobentrybenchXXXXXX";
    dir = std::string(mkdtemp(name)) + "/";
    tm.env.vars["KOB_DIR"] = dir;
    std::ofstream(dir + "KOB.CFG", std::ios::binary)
        << "HLT=" << dir << "KOB_LOG.TXT\r\nHIN=10M\r\nMLN=11\r\nMMD=4\r\nCNO=-1\r\nMOD=CW\r\nFRQ=7\r\n"
           "DBZ=1\r\nNBZ=1\r\nLSZ=4000\r\n";
    std::string log;
    for (int i = 0; i < logged; ++i) log += record(i);
    std::ofstream(dir + "KOB_LOG.TXT", std::ios::binary) << log;
    k.progpath = dir + "kob";
    char prog[] = "kob";
    char* argv[] = {prog};
    cfg_setup(k, 1, argv, k.pages);
    layout_switch(k, 0);
    logload(k);
    k.m.con.write("\x1b*");
    screen_frame(k);
    frame_titles(k);
    kob_wire(k, child);
    hooks_install(k);
    page_new(k, 0);
    page_show(k);
    frame();
  }
  ~station() { std::filesystem::remove_all(dir); }

  // The bytes the terminal gets for what changed since the last frame.
  size_t frame() {
    out.clear();
    r.frame(tm.m.scr, tm.m.gr, out);
    return out.size();
  }
  void truncate_log() {
    std::filesystem::resize_file(dir + "KOB_LOG.TXT", static_cast<uintmax_t>(logged) * logrec_bytes);
    k.log.logcount = logged;
  }
};

void keystroke_in_the_call_field(benchmark::State& st) {
  station s;
  std::string text = "JA1AB ";
  cursor_set(s.k.m, field_x(f_call), field_y(s.k.cfg, f_call));
  s.k.t.editor.line.exitkeys = exitkey::esc;
  size_t bytes = 0;
  bool odd = false;
  for (auto _ : st) {
    // One character, then ESC to leave; the character changes so the frame has a cell to send.
    s.tm.keys.push((odd = !odd) ? "C\x1b" : "D\x1b");
    lineedit(s.k.t, -2, 6, 6, 6, s.k.cfg.ic[2], text);
    if (st.range(0)) bytes = s.frame();
  }
  if (st.range(0)) st.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(keystroke_in_the_call_field)->Arg(0)->Arg(1)->ArgName("render");

void leaving_the_call_field(benchmark::State& st) {
  station s;
  entrypass p;
  p.field = f_call;
  p.key = key::past;
  size_t bytes = 0;
  bool odd = false;
  for (auto _ : st) {
    // The call worked three times, and one never worked, in turn.
    s.k.pages[0].set(f_call, (odd = !odd) ? "JA1ZZZ" : "JA9ZZZ");
    field_left(s.k, p);
    bytes = s.frame();
  }
  st.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(leaving_the_call_field);

void commit_to_a_log_of_4000(benchmark::State& st) {
  station s;
  size_t bytes = 0;
  for (auto _ : st) {
    st.PauseTiming();
    s.truncate_log();
    logrec& r = s.k.pages[0];
    r.set(f_call, "JA1ABC");
    r.set(f_rcvdno, "13M");
    r.set(f_csd, "C");
    page_show(s.k);
    tyokuzendsp(s.k);  // the log area as the running contest shows it, before it moves up
    s.frame();
    st.ResumeTiming();
    commit(s.k, false, false);
    bytes = s.frame();
  }
  st.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(commit_to_a_log_of_4000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
