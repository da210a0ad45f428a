// CALL.NDX rebuilt from a HAMLOG.DBS of 200 000 QSOs (the last 40 just appended), the backup, the
// synced work file and the walk of the new file included; beside it `sort` over the same keys.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>

#include "hamappend/hamreindex.h"
#include "platform/testing/fakes.h"
#include "stationfiles/hamwrite.h"

namespace {

using namespace kob;

constexpr int records = 200000, appended = 40;

struct station {
  std::string dir, keys, oldndx;
  station() {
    dir = "/tmp/kob_bench_reindex." + std::to_string(getpid()) + "/";
    std::filesystem::create_directories(dir);
    std::vector<stationfiles::hamqso> qsos(records);
    std::vector<stationfiles::ndxkey> indexed;
    std::string calls;
    for (int i = 0; i < records; ++i) {
      // Spread over the alphabet as a real log is, many stations worked more than once.
      unsigned h = static_cast<unsigned>(i % 150000) * 2654435761u;
      char call[8];
      std::snprintf(call, sizeof call, "J%c%u%c%c%c", 'A' + h % 26, (h >> 5) % 10, 'A' + (h >> 9) % 26,
                    'A' + (h >> 14) % 26, 'A' + (h >> 19) % 26);
      qsos[static_cast<size_t>(i)].call = call;
      qsos[static_cast<size_t>(i)].freq = stationfiles::hamfreq_band("7   ");
      qsos[static_cast<size_t>(i)].mode = "CW ";
      if (i < records - appended) indexed.push_back({call, i + 1});
      calls += std::string(call) + "\n";
    }
    stationfiles::hamlog_write(dir, qsos);
    oldndx = stationfiles::ndx_image(indexed);
    keys = dir + "KEYS.TXT";
    stationfiles::file_write(keys, calls);
  }
  ~station() { std::filesystem::remove_all(dir); }
};

station& st() {
  static station s;
  return s;
}

void BM_reindex_200000(benchmark::State& state) {
  station& s = st();
  testing::mapenv env;
  for (auto _ : state) {
    state.PauseTiming();
    stationfiles::file_write(s.dir + "CALL.NDX", s.oldndx);
    state.ResumeTiming();
    reindexresult r = ham_reindex(env, s.dir + "HAMLOG.DBS", s.dir + "CALL.NDX", 0);
    if (!r.ok || r.count != records) state.SkipWithError("the rebuild failed");
  }
}
BENCHMARK(BM_reindex_200000)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same keys through sort(1), bytewise, its output thrown away: the wall time of the run.
void BM_sort_same_keys_200000(benchmark::State& state) {
  station& s = st();
  std::string cmd = "LC_ALL=C sort -o /dev/null " + s.keys;
  for (auto _ : state) {
    timespec t0, t1;
    clock_gettime(CLOCK_MONOTONIC, &t0);
    if (std::system(cmd.c_str()) != 0) state.SkipWithError("sort failed");
    clock_gettime(CLOCK_MONOTONIC, &t1);
    state.SetIterationTime(static_cast<double>(t1.tv_sec - t0.tv_sec) + (t1.tv_nsec - t0.tv_nsec) * 1e-9);
  }
}
BENCHMARK(BM_sort_same_keys_200000)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

}  // namespace
