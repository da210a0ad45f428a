// CPU time of the start-up's own work on the test machine: configuration, picture, check, frame,
// hooks, with an empty log; the waits pass at once in virtual time. What the operator waits for
// from exec to the opening prompt is bench_felt_bench exec_to_prompt.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "logger/startup.h"
#include "platform/testing/fakechild.h"
#include "platform/testing/fakes.h"

namespace {

namespace fs = std::filesystem;

void startup_work_in_virtual_time(benchmark::State& state) {
  fs::path dir = fs::temp_directory_path() / ("kob_bench_startup_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "KOB.CFG", std::ios::binary)
      << ";note\r\n[USER-SET]\r\nHIN=10M\r\nMMD=4\r\nHLT=BENCH.TXT\r\n";
  std::string prog = (dir / "kob").string();
  std::string ngc = "/NGC";
  char* argv[] = {prog.data(), ngc.data()};
  for (auto _ : state) {
    kob::testing::testmachine t;
    t.env.vars["KOB_DIR"] = dir.string();
    kob::kobctx k(t.m);
    kob::termcaps caps{16777216, true, true};
    kob::fakechild child;
    // No HAMLOG files here: the start stops on their loading lines until a key.
    t.keys.on_empty = [&t] { t.keys.push(" "); };
    kob_startup(k, child, 2, argv, caps);
    benchmark::DoNotOptimize(k.cfg.nop);
  }
  fs::remove_all(dir);
}
BENCHMARK(startup_work_in_virtual_time)->Unit(benchmark::kMillisecond);

}  // namespace
