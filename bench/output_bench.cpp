// The whole output of a full contest: 4000 contacts over the 16 bands made into log sheets, both
// check lists and the electronic log, with the peak memory of the process.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "entry/kobctx.h"
#include "logstore/logfile.h"
#include "output/logmake.h"
#include "platform/testing/fakes.h"

namespace {

using namespace kob;

constexpr int records = 4000;
const char* const bands[] = {"1.9", "3.5", "3.8", "7", "10", "14", "18", "21",
                             "24", "28", "50", "144", "430", "1200", "2400", "5600"};

// A logger context with a log of 4000 contacts on the 16 bands, CW and phone, one in forty a dupe.
struct contest {
  testing::testmachine tm;
  kobctx k{tm.m};
  std::string dir;

  contest() {
    char name[] = "/tmp/kobbenchXXXXXX";
    dir = mkdtemp(name);
    k.cfg.hlt = dir + "/L.TXT";
    k.cfg.jal = dir + "/JARL_LOG.TXT";
    k.cfg.jac = dir + "/CALL_CHK.TXT";
    k.cfg.jam = dir + "/MULT_CHK.TXT";
    k.cfg.mmd = 4;
    k.cfg.ccc = 2;
    k.cfg.cwf = 1;
    k.cfg.cal = "ＪＡ１ＺＺＺ";
    k.log.dupetable.assign(records + 1, dupeentry{});
    k.log.work.assign(records + 1, dupeentry{});
    for (int i = 0; i < records; ++i) {
      int station = i % 40 == 39 ? i - 1 : i;
      logrec r;
      for (int f = 0; f < f_remarks2; ++f) r.set(f, "");
      std::string c = "JA0AAA";
      c[2] = static_cast<char>('0' + station % 10);
      c[3] = static_cast<char>('A' + station / 10 % 26);
      c[4] = static_cast<char>('A' + station / 260 % 26);
      r.set(f_call, c);
      r.set(f_freq, bands[station % 16]);
      r.set(f_mode, station % 3 == 0 ? "CW" : "SSB");
      r.set(f_year, "26");
      r.set(f_month, "12");
      r.set(f_day, "20");
      r.set(f_hour, "12");
      r.set(f_minute, "34");
      r.set(f_hisrst, "599");
      r.set(f_myrst, "599");
      r.set(f_sentno, "13M");
      r.set(f_rcvdno, std::to_string(1 + station % 47) + "M");
      r.set(f_csd, "C");
      if (i % 7 == 0) r.set(f_remarks, "op=JH1OPA");
      ++k.log.logcount;
      if (!logappend(k.log, k.cfg, r).ok()) std::abort();
    }
  }
  ~contest() { std::filesystem::remove_all(dir); }

  void make(outdest dest, bool lists) {
    k.out.dest = dest;
    k.out.ruled = ruledkind::nec;
    logmake_write(k.cfg, k.log, k.t, k.out, k.way, lists);
  }
};

void peak_memory(benchmark::State& state) {
  struct rusage u {};
  ::getrusage(RUSAGE_SELF, &u);
  state.counters["peak_rss_kB"] = static_cast<double>(u.ru_maxrss);
}

// Sheets and both check lists (F19 choice 3), then the electronic log (choice 4).
void BM_whole_output(benchmark::State& state) {
  contest c;
  for (auto _ : state) {
    c.make(outdest::files, true);
    c.make(outdest::email, false);
  }
  peak_memory(state);
  state.counters["elog_bytes"] =
      static_cast<double>(std::filesystem::file_size(c.k.cfg.jal));
}
BENCHMARK(BM_whole_output)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_sheets_and_lists(benchmark::State& state) {
  contest c;
  for (auto _ : state) c.make(outdest::files, true);
  peak_memory(state);
}
BENCHMARK(BM_sheets_and_lists)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_electronic_log(benchmark::State& state) {
  contest c;
  for (auto _ : state) c.make(outdest::email, false);
  peak_memory(state);
}
BENCHMARK(BM_electronic_log)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
