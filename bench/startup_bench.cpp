// CPU time of start-up on the test machine: configuration, picture, check, frame, hooks; the
// waits pass at once in virtual time, so what is left is the program's own work.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "logger/startup.h"
#include "platform/testing/fakechild.h"
#include "platform/testing/fakes.h"

namespace {

namespace fs = std::filesystem;

void startup(benchmark::State& state) {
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
BENCHMARK(startup)->Unit(benchmark::kMillisecond);

}  // namespace
