// The operator's aids: the super check's list loaded at start-up from a MASTER.SCP of 50 000
// calls and a HAMLOG database of 200 000 records (through its index), and one key of the partial
// and super check over it and a log of 4000 contacts, drawn as the entry loop draws it.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "aids/partial.h"
#include "aids/scpfile.h"
#include "benchcontest.h"
#include "lookup/ndx.h"
#include "stationfiles/demostation.h"
#include "stationfiles/hamwrite.h"

namespace {

using namespace kob;

// 50 000 calls of the JA prefixes, areas and suffixes of two and three letters, once each.
std::string master_scp() {
  static const char* prefixes[] = {"JA", "JH", "JR", "JE", "JF", "JG", "JI", "JJ", "JK", "JL",
                                   "JM", "JN", "JO", "JP", "JQ", "7K", "7L", "7M", "7N", "8J"};
  std::string text = "# MASTER.SCP: 50 000 calls for the benchmark\r\n";
  uint32_t seed = 27;
  for (int i = 0; i < 50000; ++i) {
    seed = seed * 1103515245u + 12345u;
    std::string call = std::string(prefixes[i % 20]) + static_cast<char>('0' + i / 20 % 10);
    int letters = i % 7 == 0 ? 2 : 3;
    int v = i / 200;
    for (int l = 0; l < letters; ++l, v /= 26) call += static_cast<char>('A' + (v + (seed >> (8 + l)) % 3) % 26);
    text += call + "\r\n";
  }
  return text;
}

struct aidsworld {
  bench::contest log;  // 4000 contacts
  aidsstate a;
  ndxreader ndx;
  std::string dir = log.dir + "/";
  aidsworld() {
    if (!stationfiles::hamlog_write(dir, stationfiles::demo_qsos(200000))) std::abort();
    std::ofstream(dir + "MASTER.SCP", std::ios::binary) << master_scp();
    cfgdata& c = log.k.cfg;
    c.han = dir + "CALL.NDX";
    c.scp = dir + "MASTER.SCP";
    c.sch = 1;
    c.pck = 1;
    c.hap = 16;
    c.uzp = 24;
  }
  int load() {
    log.tm.m.con.write("\x1b[2J");
    return scp_load(a.scp, ndx, log.k.cfg, log.tm.m);
  }
};

aidsworld& world() {
  static aidsworld w;
  return w;
}

void BM_ScpLoad(benchmark::State& state) {
  aidsworld& w = world();
  for (auto _ : state) benchmark::DoNotOptimize(w.load());
  state.counters["calls"] = static_cast<double>(w.a.scp.count);
}
BENCHMARK(BM_ScpLoad)->Unit(benchmark::kMillisecond);

// One key: the log's calls and the list's calls containing what was typed, drawn in the area.
void BM_PartialKey(benchmark::State& state, const char* typed) {
  aidsworld& w = world();
  if (w.a.scp.count == 0) w.load();
  logrec page = w.log.k.pages[0];
  page.set(f_call, typed);
  page.set(f_freq, "7");
  page.set(f_mode, "CW");
  for (auto _ : state) partial_show(w.a, w.log.k.log, w.log.k.cfg, w.log.tm.m, typed, page);
  state.counters["list_shown"] = static_cast<double>(w.a.found.calls.size());
}
// Two characters match most calls: the search stops once the area is full.
BENCHMARK_CAPTURE(BM_PartialKey, two_characters, "JA")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PartialKey, a_prefix_and_area, "JA1")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PartialKey, a_suffix, "ABC")->Unit(benchmark::kMicrosecond);
// Few or no calls hold it: the whole list is searched.
BENCHMARK_CAPTURE(BM_PartialKey, a_rare_part, "QZX")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PartialKey, nothing_holds_it, "JZ9ZZZ")->Unit(benchmark::kMicrosecond);

}  // namespace
