// The band map with 10 000 spots on one band beside a log of 4000 contacts: the map's redraw
// (the band's list taken from the table, the rows in view with their dupe and multiplier marks,
// the multiplier from a call history of 4000 calls, the rules of the log taking it from the
// number) and one spot line read and put in the full table (the oldest going), as a flooding
// node costs; and the compact map in the HAMLOG area drawn again (what a new spot, a move of the
// radio or a contact costs while the operator types), the table's band list and the screen's cells
// with it.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "benchcontest.h"
#include "cluster/bandmap.h"
#include "entry/bandarea.h"
#include "entry/bandmap.h"
#include "logger/wiring.h"
#include "logstore/bandtab.h"
#include "platform/testing/fakechild.h"

namespace kob::bench {
namespace {

constexpr int spots = 10000;
constexpr int maprows = 21;

// Calls once each up to 67 600 spots; about one in forty of the first 4000 is in the log.
std::string spotcall(int i) {
  char c[16];
  std::snprintf(c, sizeof c, "JA%d%c%c%c", i % 10, 'A' + i / 10 % 26, 'A' + i / 260 % 26, 'A' + i / 6760 % 26);
  return c;
}

std::string spotline(int i) {
  char l[96];
  std::snprintf(l, sizeof l, "DX de JA1AAA:     %d.%d  %-12sCQ TEST                 0123Z", 7000 + i % 300,
                i % 10, spotcall(i).c_str());
  return l;
}

struct mapfixture {
  contest c;
  fakechild child;
  mapfixture() {
    kobparts& parts = kob_wire(c.k, child);
    for (int i = 0; i < spots; ++i) {
      c.k.cluster.feed.line(spotline(i), i / 100);
      if (i < records) parts.history.calls[spotcall(i)] = {"", std::to_string(1 + i % 47) + "M", ""};
    }
    if (c.k.cluster.feed.spots.size() != spots) std::abort();
  }
};

void BM_bandmap_redraw(benchmark::State& state) {
  mapfixture f;
  bandmapview v;
  v.pick = spots / 2;
  int band = bandcode("7");
  for (auto _ : state) {
    std::vector<const spotentry*> list = f.c.k.cluster.feed.spots.band(band);
    std::vector<bandmaprow> rows =
        bandmap_rows(list, 7'012'300, maprows, v, [&](const spotentry& e) { return bandmap_mark(f.c.k, e); });
    benchmark::DoNotOptimize(rows.data());
  }
}
BENCHMARK(BM_bandmap_redraw)->Unit(benchmark::kMicrosecond);

void BM_bandarea_redraw(benchmark::State& state) {
  mapfixture f;
  kobctx& k = f.c.k;
  k.cfg.hap = 16;
  k.cfg.uzp = 24;
  k.pages[0].set(f_freq, "7");
  for (auto _ : state) {
    bandarea_show(k);
    benchmark::DoNotOptimize(k.m.scr.at(1, k.cfg.hap).code);
  }
}
BENCHMARK(BM_bandarea_redraw)->Unit(benchmark::kMicrosecond);

void BM_spot_insert_full_table(benchmark::State& state) {
  mapfixture f;
  int i = spots;
  std::vector<std::string> lines;
  for (int n = 0; n < 4096; ++n) lines.push_back(spotline(spots + n * 7));
  for (auto _ : state) {
    f.c.k.cluster.feed.line(lines[static_cast<size_t>(i % 4096)], 100 + i / 100);
    ++i;
  }
  state.counters["spots"] = static_cast<double>(f.c.k.cluster.feed.spots.size());
}
BENCHMARK(BM_spot_insert_full_table)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kob::bench
