// Keying jitter of the real keyer on the real interval timer: 30 s of dots at d = 5 (50 ms, 24 wpm,
// the keyer's step nearest 25 wpm), idle and with every core kept busy; and the CPU the keyer uses.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "cw/keyer.h"
#include "platform/itimer.h"

namespace kob {
namespace {

constexpr int seconds = 30;
constexpr int dot_units = 5;  // start speed 7, two CTRL+U
constexpr int64_t dot_ns = int64_t{dot_units} * itimer_tick_ms * 1000000;

// Notes every change on the monotonic clock into room reserved before the run.
struct timedline : keyline {
  std::vector<int64_t> at;
  std::atomic<size_t> n{0};
  timedline() : at(4096) {}
  void on() override { note(); }
  void off() override { note(); }
  void note() {
    size_t i = n.load(std::memory_order_relaxed);
    if (i < at.size()) at[i] = monotonic_ns();
    n.store(i + 1, std::memory_order_relaxed);
  }
};

int64_t process_cpu_ns() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return int64_t{t.tv_sec} * 1000000000 + t.tv_nsec;
}

// Counters, in milliseconds: mean_dev and worst_dev of every key-down and key-up stretch inside a
// character against d; cpu_ms_per_s, the process's CPU per second of keying (the main thread sleeps).
void keying(benchmark::State& state, bool loaded) {
  for (auto _ : state) {
    std::atomic<bool> stop{false};
    std::vector<std::thread> load;
    if (loaded)
      for (unsigned i = 0; i < std::thread::hardware_concurrency(); ++i)
        load.emplace_back([&stop] {
          volatile unsigned long x = 0;
          while (!stop.load(std::memory_order_relaxed)) x = x + 1;
        });
    threadtimer timer;
    timedline line;
    keyer k;
    k.timer = &timer;
    k.line = &line;
    keyer_start(k);
    keyer_keying(k, true);
    keyer_monitor(k, false);
    keyer_put(k, 21, false);
    keyer_put(k, 21, false);
    line.n = 0;  // the key-up of keyer_keying is no element
    // "5" is five dots; 5 x 9 d + 3 d a character: 30 s is about 100 characters, fed as room allows.
    int64_t end = monotonic_ns() + int64_t{seconds} * 1000000000;
    int64_t cpu0 = process_cpu_ns();
    while (monotonic_ns() < end) {
      while (keyer_waiting(k) < 8) keyer_put(k, '5', false);
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    int64_t cpu = process_cpu_ns() - cpu0;
    size_t n = std::min(line.n.load(), line.at.size());  // before the stop's own key-up
    keyer_stop(k);
    stop = true;
    for (auto& t : load) t.join();

    // Stretches inside a character: down, up, down, ... of each "5"; the gap after it is 3 d.
    double sum = 0, worst = 0;
    int count = 0;
    std::vector<double> devs;
    for (size_t i = 1; i < n; ++i) {
      double len = static_cast<double>(line.at[i] - line.at[i - 1]);
      double want = (i % 10 == 0) ? 3.0 * dot_ns : static_cast<double>(dot_ns);
      double dev = std::abs(len - want) / 1e6;
      sum += dev;
      devs.push_back(dev);
      worst = std::max(worst, dev);
      ++count;
    }
    state.counters["mean_dev_ms"] = count ? sum / count : 0;
    state.counters["worst_dev_ms"] = worst;
    std::sort(devs.begin(), devs.end());
    state.counters["p99_dev_ms"] = devs.empty() ? 0 : devs[devs.size() * 99 / 100];
    state.counters["over_5ms"] = static_cast<double>(std::count_if(devs.begin(), devs.end(), [](double d) { return d > 5; }));
    state.counters["stretches"] = count;
    state.counters["cpu_ms_per_s"] = loaded ? 0 : static_cast<double>(cpu) / 1e6 / seconds;
  }
}

void idle(benchmark::State& s) { keying(s, false); }
void all_cores_busy(benchmark::State& s) { keying(s, true); }
BENCHMARK(idle)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(all_cores_busy)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
}  // namespace kob
