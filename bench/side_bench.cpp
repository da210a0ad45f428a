// The correction of one record and the pack of a 4000-record log (a tenth of it deleted).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <string>

#include "entry/correction.h"
#include "entry/fields.h"
#include "entry/logarea.h"
#include "frame/screenframe.h"
#include "logger/cfgsetup.h"
#include "logger/startup.h"
#include "logger/wiring.h"
#include "platform/testing/fakechild.h"
#include "logstore/logfile.h"
#include "logstore/logline.h"
#include "logstore/logpack.h"
#include "platform/testing/fakes.h"

namespace {

using namespace kob;

constexpr int records = 4000;

std::string record(int i) {
  logrec r;
  for (int f = 0; f < f_remarks2; ++f) r.set(f, "");
  std::string call = "JA0AAA";
  call[2] = static_cast<char>('0' + i % 10);
  call[3] = static_cast<char>('A' + i / 10 % 26);
  call[4] = static_cast<char>('A' + i / 260 % 26);
  const char* bands[] = {"3.5", "7", "14", "21", "28", "50"};
  r.set(f_call, call);
  r.set(f_freq, bands[i % 6]);
  r.set(f_mode, "CW");
  r.set(f_rcvdno, std::to_string(10 + i % 50) + "M");
  r.set(f_csd, i % 10 == 3 ? "D" : "C");
  std::string line = logrec_toline(r, 11);
  line.pop_back();
  return line + "\r\n";
}

// The logger in the entry loop over a log of 4000 contacts.
struct station {
  fakechild child;
  testing::testmachine tm;
  kobctx k{tm.m};
  std::string dir, log;
  std::deque<std::string> keys;

  station() {
    char name[] = "/tmp/kobsidebenchXXXXXX";
    dir = std::string(mkdtemp(name)) + "/";
    tm.env.vars["KOB_DIR"] = dir;
    std::ofstream(dir + "KOB.CFG", std::ios::binary)
        << "HLT=" << dir << "KOB_LOG.TXT\r\nMLN=11\r\nMMD=4\r\nLSZ=4000\r\n";
    for (int i = 0; i < records; ++i) log += record(i);
    restore();
    k.progpath = dir + "kob";
    char prog[] = "kob";
    char* argv[] = {prog};
    cfg_setup(k, 1, argv, k.pages);
    layout_switch(k, 0);
    logload(k);
    kob_wire(k, child);
    hooks_install(k);
    tyokuzendsp(k);
    // Each key comes when the editor waits for it, as an operator types.
    tm.keys.on_empty = [this] {
      if (keys.empty()) std::abort();
      tm.keys.push(keys.front());
      keys.pop_front();
    };
  }
  ~station() { std::filesystem::remove_all(dir); }
  void restore() { std::ofstream(dir + "KOB_LOG.TXT", std::ios::binary | std::ios::trunc) << log; }
};

// The editor on record 2000: read and shown, F10 to the CSD field, "D" and RETURN saves it
// (the record rewritten and synced, its dupetable entry rebuilt).
void BM_correction_of_one_record(benchmark::State& state) {
  station s;
  corrstate cs;
  for (auto _ : state) {
    s.keys = {"\x1cj", "D", "\r"};
    kobedit(s.k, cs, 2000);
  }
}
BENCHMARK(BM_correction_of_one_record)->Unit(benchmark::kMicrosecond);

// The record write alone.
void BM_logupdate_one_record(benchmark::State& state) {
  station s;
  logrec r;
  logrec_fromline(record(1999), r, 11);
  for (auto _ : state)
    if (!logupdate(s.k.log, s.k.cfg, 2000, r).ok()) std::abort();
}
BENCHMARK(BM_logupdate_one_record)->Unit(benchmark::kMicrosecond);

// The pack of the whole log (400 deleted) with the re-read that renumbers the table.
void BM_pack_4000_records(benchmark::State& state) {
  station s;
  for (auto _ : state) {
    state.PauseTiming();
    s.restore();
    if (!logreread(s.k.log, s.k.cfg).ok()) std::abort();
    state.ResumeTiming();
    packresult r = logpack(s.k.log, s.k.cfg);
    if (r.status != packresult::done || r.kept != 3600) std::abort();
    if (!logreread(s.k.log, s.k.cfg).ok()) std::abort();
  }
}
BENCHMARK(BM_pack_4000_records)->Unit(benchmark::kMillisecond);

}  // namespace
