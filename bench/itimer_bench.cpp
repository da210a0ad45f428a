// The interval timer on its thread: 200 turns of a 10 ms handler that re-arms itself, measured for drift.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <thread>

#include "platform/itimer.h"

namespace kob {
namespace {

constexpr int turns = 200;
constexpr int64_t period_ns = int64_t{itimer_tick_ms} * 1000000;

struct turnlog {
  itimer* timer = nullptr;
  std::array<int64_t, turns> at{};  // filled before the run: the handler does not allocate
  std::atomic<int> done{0};

  static void tick(void* ctx) {
    auto& t = *static_cast<turnlog*>(ctx);
    int n = t.done.load();
    t.at[static_cast<size_t>(n)] = monotonic_ns();
    t.done.store(n + 1);
    if (n + 1 < turns) t.timer->arm(tick, ctx, 1);
  }
};

// Counters: drift_ms, the last turn against its ideal time (start + 200 x 10 ms); worst_ms, the
// furthest any turn stood from its own ideal time; both in milliseconds, late positive.
void two_seconds_of_ten_ms_turns(benchmark::State& state) {
  threadtimer timer;
  double drift = 0, worst = 0;
  for (auto _ : state) {
    turnlog log;
    log.timer = &timer;
    int64_t start = monotonic_ns();
    timer.arm(turnlog::tick, &log, 1);
    while (log.done.load() < turns) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    int64_t w = 0;
    for (int k = 0; k < turns; ++k) {
      int64_t off = log.at[static_cast<size_t>(k)] - (start + (k + 1) * period_ns);
      if (std::llabs(off) > std::llabs(w)) w = off;
    }
    drift = static_cast<double>(log.at[turns - 1] - (start + turns * period_ns)) / 1e6;
    worst = static_cast<double>(w) / 1e6;
  }
  state.counters["drift_ms"] = drift;
  state.counters["worst_ms"] = worst;
}
BENCHMARK(two_seconds_of_ten_ms_turns)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace kob

BENCHMARK_MAIN();
