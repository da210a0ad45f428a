// The HAMLOG append of a 4000-contact contest onto a station log of 200 000 QSOs, the copies of
// both files included.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "cfg/cfgdata.h"
#include "hamappend/hamappend.h"
#include "platform/testing/fakes.h"
#include "stationfiles/hamwrite.h"
#include "term/term.h"
#include "term/windows.h"

namespace {

using namespace kob;

std::string slurp(const std::string& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void put(const std::string& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void BM_append_4000_onto_200000(benchmark::State& state) {
  std::string dir = "/tmp/kob_bench_hamappend." + std::to_string(getpid()) + "/";
  std::filesystem::create_directories(dir);
  std::vector<stationfiles::hamqso> earlier(200000);
  for (size_t i = 0; i < earlier.size(); ++i) {
    earlier[i].call = "JA" + std::to_string(1 + i % 9) + static_cast<char>('A' + i % 26) +
                      static_cast<char>('A' + i / 26 % 26) + static_cast<char>('A' + i / 676 % 26);
    earlier[i].freq = stationfiles::hamfreq_band("7   ");
    earlier[i].mode = "CW ";
    if (i % 2) earlier[i].qth = "QTH";
  }
  stationfiles::hamlog_write(dir, earlier);
  std::string dbs = slurp(dir + "HAMLOG.DBS"), dbr = slurp(dir + "HAMLOG.DBR");
  std::string log;
  for (int i = 0; i < 4000; ++i) {
    std::string line(200, ' ');
    line.replace(0, 6, "JH1" + std::string{char('A' + i % 26), char('A' + i / 26 % 26), 'A'});
    line.replace(22, 1, "7");
    line.replace(29, 2, "CW");
    line.replace(47, 10, "2404272105");
    line.replace(64, 6, "CHIBA ");
    log += line + "\r\n";
  }
  put(dir + "KOB_LOG.TXT", log);

  testing::testmachine tm;
  term t(tm.m);
  cfgdata c;
  c.listtop = 8;
  wayout out;
  hamlink l;
  l.dialog_open = [&t](int col, int row, int w, int h, std::string_view title) {
    win_open(t, col, row, w, h, win_dialog_colour, title);
  };
  l.dialog_close = [&t] { win_close(t); };
  tm.keys.on_empty = [&tm] { tm.keys.push(" "); };  // ends the closing wait at once
  for (auto _ : state) {
    state.PauseTiming();
    put(dir + "HAMLOG.DBS", dbs);
    put(dir + "HAMLOG.DBR", dbr);
    state.ResumeTiming();
    hamlog_append(t, c, out, l, hamrm2::contest, dir + "HAMLOG.DBS", dir + "HAMLOG.DBR",
                  dir + "KOB_LOG.TXT", "");
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_append_4000_onto_200000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
