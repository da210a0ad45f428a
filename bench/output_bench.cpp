// The whole output of a full contest: 4000 contacts over the 16 bands made into log sheets, both
// check lists and the electronic log, with the peak memory of the process; and the merged log of
// two such stations.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "benchcontest.h"
#include "logstore/logline.h"
#include "logstore/peers.h"
#include "net/netline.h"
#include "output/logmake.h"
#include "output/logrecords.h"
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
  void make(outdest dest, bool lists, std::optional<std::string_view> merged_as = std::nullopt) {
    k.out.dest = dest;
    k.out.ruled = ruledkind::nec;
    logmake_write(k.cfg, k.log, k.t, k.out, k.way, lists, merged_as);
  }
  // A second station of a multi-operator entry with as many contacts a minute later, one in
  // twenty with a station this one worked on the same band.
  void add_peer_station() {
    logrecords recs;
    if (logrecords_read(recs, k.log, k.cfg)) std::abort();
    for (int n = 1; n <= k.log.logcount; ++n) {
      std::string line(recs.line(n).substr(0, net_line_cols));
      if (n % 20 != 0) line[5] = 'B';
      line.replace(static_cast<size_t>(logline_col(f_minute)), 2, "35");
      peer_put(k.log, k.cfg, "B", n, line);
    }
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

// The same output as the merged log of two stations: 4000 contacts here and 4000 of the other.
void BM_merged_output(benchmark::State& state) {
  contest c;
  c.add_peer_station();
  for (auto _ : state) {
    c.make(outdest::files, true, "A");
    c.make(outdest::email, false, "A");
  }
  peak_memory(state);
  state.counters["elog_bytes"] =
      static_cast<double>(std::filesystem::file_size(c.k.cfg.jal));
}
BENCHMARK(BM_merged_output)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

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
