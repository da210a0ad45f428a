// The whole output of a full contest: 4000 contacts over the 16 bands made into log sheets, both
// check lists and the electronic log, with the peak memory of the process.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "benchcontest.h"
#include "output/logmake.h"
#include "platform/testing/fakes.h"

namespace {

using namespace kob;

// The output's files beside the log, and the remarks of one contact in seven.
struct contest : kob::bench::contest {
  contest()
      : kob::bench::contest([](int i, const std::string&, logrec& r) {
          if (i % 7 == 0) r.set(f_remarks, "op=JH1OPA");
        }) {
    k.cfg.jal = dir + "/JARL_LOG.TXT";
    k.cfg.jac = dir + "/CALL_CHK.TXT";
    k.cfg.jam = dir + "/MULT_CHK.TXT";
  }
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
