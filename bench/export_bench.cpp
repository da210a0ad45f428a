// Each export of a full contest: 4000 contacts over the 16 bands, a quarter of them with the
// exact kHz in the rig link's side file, as ADIF, Cabrillo, the HAMLOG CSV and R2.0.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "entry/kobctx.h"
#include "hamappend/hamcsv.h"
#include "logstore/logfile.h"
#include "output/export.h"
#include "platform/testing/fakes.h"

namespace {

using namespace kob;

constexpr int records = 4000;
const char* const bands[] = {"1.9", "3.5", "3.8", "7", "10", "14", "18", "21",
                             "24", "28", "50", "144", "430", "1200", "2400", "5600"};

struct contest {
  testing::testmachine tm;
  kobctx k{tm.m};
  std::string dir;

  contest() {
    char name[] = "/tmp/kobbenchXXXXXX";
    dir = mkdtemp(name);
    k.cfg.hlt = dir + "/L.TXT";
    k.cfg.mmd = 4;
    k.cfg.ccc = 2;
    k.cfg.cwf = 1;
    k.cfg.cal = "ＪＡ１ＺＺＺ";
    k.cfg.cst = "ＡＬＬ　ＪＡ";
    k.log.dupetable.assign(records + 1, dupeentry{});
    k.log.work.assign(records + 1, dupeentry{});
    std::ofstream side(dir + "/L.KHZ", std::ios::binary);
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
      r.set(f_name, "山田");
      r.set(f_qth, "東京都港区");
      r.set(f_csd, "C");
      ++k.log.logcount;
      if (!logappend(k.log, k.cfg, r).ok()) std::abort();
      if (i % 4 == 0) side << i + 1 << " " << c << " 261220 1234 7012.345\r\n";
    }
  }
  ~contest() { std::filesystem::remove_all(dir); }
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
    ->ArgName("adif0_cabrillo1_csv2_r2_3")
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

}  // namespace
