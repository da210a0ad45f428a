// Station lookup: start-up and one lookup over a HAMLOG database of 200 000 records with its
// index; a user list of 1 000 000 records indexed, beside `sort` over the same keys, and searched.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <time.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "lookup/lookupstate.h"
#include "platform/testing/fakes.h"
#include "stationfiles/demostation.h"

namespace {

using namespace kob;

struct benchdir {
  std::string path;
  benchdir() {
    char name[] = "/tmp/kobbenchXXXXXX";
    path = std::string(mkdtemp(name)) + "/";
  }
  ~benchdir() { std::filesystem::remove_all(path); }
};

// 200 000 QSOs: the demo stations (JA1ABC in every fifth) and many others.
struct hamlogdb {
  benchdir dir;
  testing::testmachine tm;
  cfgdata cfg;
  lookupstate ls;
  hamlogdb() {
    if (!stationfiles::hamlog_write(dir.path, stationfiles::demo_qsos(200000))) std::abort();
    cfg.has = dir.path + "HAMLOG.DBS";
    cfg.har = dir.path + "HAMLOG.DBR";
    cfg.han = dir.path + "CALL.NDX";
    cfg.hap = 16;
    cfg.uzp = 24;
  }
};

hamlogdb& db() {
  static hamlogdb d;
  return d;
}

void BM_HamlogInit200k(benchmark::State& state) {
  hamlogdb& d = db();
  for (auto _ : state) {
    d.tm.m.con.write("\x1b[2J");
    benchmark::DoNotOptimize(hamlog_init(d.ls.ham, d.ls.ndx, d.cfg, d.tm.m));
  }
}
BENCHMARK(BM_HamlogInit200k)->Unit(benchmark::kMicrosecond);

// One lookup as leaving the call field runs it: index search, eight lines read and drawn.
void BM_HamlogLookup200k(benchmark::State& state, const char* call) {
  hamlogdb& d = db();
  hamlog_init(d.ls.ham, d.ls.ndx, d.cfg, d.tm.m);
  logrec page;
  page.set(f_call, call);
  int n = 0;
  for (auto _ : state) n = hamlog_lookup(d.ls.ham, d.ls.ndx, d.cfg, d.tm.m, page);
  state.counters["matches"] = n;
}
BENCHMARK_CAPTURE(BM_HamlogLookup200k, a_station_of_100_qsos_and_more, "JA1ABC")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_HamlogLookup200k, a_station_of_a_few_qsos, "JA1XYZ")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_HamlogLookup200k, an_unknown_station, "JZ9ZZZ")->Unit(benchmark::kMicrosecond);

// 1 000 000 stations in a text list, and their calls one a line for `sort`.
struct biglist {
  benchdir dir;
  testing::testmachine tm;
  std::string src, idx, keys;
  biglist() {
    src = dir.path + "USER.TXT";
    idx = dir.path + "KOB_UZ01.IDX";
    keys = dir.path + "KEYS.TXT";
    std::string list = "A list of a million stations, for the benchmark\r\n";
    std::string calls;
    list.reserve(60'000'000);
    calls.reserve(8'000'000);
    for (int i = 0; i < 1'000'000; ++i) {
      char call[8];
      // Spread over the alphabet the way a real list is: not in key order.
      unsigned h = static_cast<unsigned>(i) * 2654435761u;
      std::snprintf(call, sizeof call, "J%c%d%c%c%c", 'A' + h % 26, (h >> 5) % 10, 'A' + (h >> 9) % 26,
                    'A' + (h >> 14) % 26, 'A' + (h >> 19) % 26);
      list += "'" + std::string(call) + "NAME        1001  QTH" + std::string(25, ' ') + "\r\n";
      calls += std::string(call) + "\n";
    }
    stationfiles::file_write(src, list);
    stationfiles::file_write(keys, calls);
  }
};

biglist& big() {
  static biglist b;
  return b;
}

void BM_UserIndexBuild1M(benchmark::State& state) {
  biglist& b = big();
  for (auto _ : state) {
    std::filesystem::remove(b.idx);
    std::string status;
    auto c = idx_open(b.tm.env, b.src, b.idx, status);
    if (!c || c->records() != 1'000'000) state.SkipWithError("build failed");
  }
}
BENCHMARK(BM_UserIndexBuild1M)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same keys through sort(1), bytewise, its output thrown away: the wall time of the run.
void BM_SortSameKeys1M(benchmark::State& state) {
  biglist& b = big();
  std::string cmd = "LC_ALL=C sort -o /dev/null " + b.keys;
  for (auto _ : state) {
    timespec t0, t1;
    clock_gettime(CLOCK_MONOTONIC, &t0);
    if (std::system(cmd.c_str()) != 0) state.SkipWithError("sort failed");
    clock_gettime(CLOCK_MONOTONIC, &t1);
    state.SetIterationTime(static_cast<double>(t1.tv_sec - t0.tv_sec) + (t1.tv_nsec - t0.tv_nsec) * 1e-9);
  }
}
BENCHMARK(BM_SortSameKeys1M)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

void BM_UserIndexFind1M(benchmark::State& state) {
  biglist& b = big();
  std::string status;
  auto c = idx_open(b.tm.env, b.src, b.idx, status);
  if (!c) {
    state.SkipWithError("no index");
    return;
  }
  std::string call = "JA0AAA";
  for (auto _ : state) benchmark::DoNotOptimize(idx_find(*c, b.tm.env, call).size());
}
BENCHMARK(BM_UserIndexFind1M)->Unit(benchmark::kMicrosecond);

// Start-up with the index already built: the reuse test alone.
void BM_UserIndexReuse1M(benchmark::State& state) {
  biglist& b = big();
  std::string status;
  idx_open(b.tm.env, b.src, b.idx, status);
  for (auto _ : state) benchmark::DoNotOptimize(idx_open(b.tm.env, b.src, b.idx, status));
}
BENCHMARK(BM_UserIndexReuse1M)->Unit(benchmark::kMicrosecond);

}  // namespace
