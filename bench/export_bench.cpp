// Each export of a full contest: 4000 contacts over the 16 bands, a quarter of them with the
// exact kHz in the rig link's side file, as ADIF, Cabrillo, the HAMLOG CSV, R2.1 and ADX.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "benchcontest.h"
#include "hamappend/hamcsv.h"
#include "output/elogscreen.h"
#include "output/export.h"
#include "platform/testing/fakes.h"

namespace {

using namespace kob;

// Names and QTHs in Shift-JIS, and the exact kHz of one contact in four in the side file.
struct contest : kob::bench::contest {
  explicit contest(std::string side = {})
      : kob::bench::contest([&side](int i, const std::string& call, logrec& r) {
          r.set(f_name, "山田");
          r.set(f_qth, "東京都港区");
          if (i % 4 == 0) side += std::to_string(i + 1) + " " + call + " 261220 1234 7012.345\r\n";
        }) {
    k.cfg.cst = "ＡＬＬ　ＪＡ";
    std::ofstream(dir + "/L.KHZ", std::ios::binary) << side;
  }
};

void BM_export(benchmark::State& state) {
  auto kind = static_cast<exportkind>(state.range(0));
  contest c;
  exportinfo info;
  info.version = "bench";
  info.csvline = [](std::string_view line) { return hamcsv_line(line, hamrm2::contest, ""); };
  std::string path = c.dir + "/OUT";
  for (auto _ : state) export_write(kind, c.k.cfg, c.k.log, c.k.t, c.k.out, c.k.way, info, path);
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
}
BENCHMARK(BM_export)
    ->ArgName("adif0_cabrillo1_csv2_r2_3_adx4")
    ->DenseRange(0, 4)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

// The check before sending over the R2.1 file of the same contest.
void BM_check(benchmark::State& state) {
  contest c;
  exportinfo info;
  info.version = "bench";
  std::string path = c.dir + "/OUT.R2";
  export_write(exportkind::r2, c.k.cfg, c.k.log, c.k.t, c.k.out, c.k.way, info, path);
  size_t findings = 0;
  for (auto _ : state) findings = elog_check_file(path, {}).size();
  state.counters["findings"] = static_cast<double>(findings);
}
BENCHMARK(BM_check)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
