// kobsetup's own work: the contest names out of the shipped stream, and the run from its start to
// the first question with the notices answered at once (their waits pass in virtual time).
#include <benchmark/benchmark.h>

#include <string>

#include "platform/testing/fakes.h"
#include "setup/setupdata.h"
#include "setup/setupmain.h"
#include "term/term.h"

namespace {

const std::string program = std::string(KOB_BINARY_DIR) + "/kobsetup";

// Locating the stream after kobsetup's image, reading it and listing the names, as each run does.
void contest_names_from_program(benchmark::State& state) {
  size_t n = 0;
  for (auto _ : state) {
    kob::setupstream s = kob::setupdata_read(kob::setupdata_locate(program, "", false));
    n = kob::contest_names(s).size();
    benchmark::DoNotOptimize(n);
  }
  state.counters["names"] = static_cast<double>(n);
}
BENCHMARK(contest_names_from_program)->Unit(benchmark::kMicrosecond);

// The names alone over a stream already read.
void contest_names_in_memory(benchmark::State& state) {
  kob::setupstream s = kob::setupdata_read(kob::setupdata_locate(program, "", false));
  for (auto _ : state) benchmark::DoNotOptimize(kob::contest_names(s));
}
BENCHMARK(contest_names_in_memory)->Unit(benchmark::kMicrosecond);

struct firstquestion {};

// From main to the first question: template, notices (three keys), the definitions, NEN=, and
// the [USER-SET] group up to its first list.
void start_to_first_question(benchmark::State& state) {
  std::string prog = program;
  char* argv[] = {prog.data()};
  for (auto _ : state) {
    kob::testing::testmachine tm;
    tm.env.vars["KOB_DIR"] = KOB_BINARY_DIR;
    tm.keys.keytable(true);
    int spaces = 0;
    tm.keys.on_empty = [&] {
      if (spaces < 3) {
        ++spaces;
        tm.keys.push(" ");
      } else {
        throw firstquestion{};
      }
    };
    kob::term t(tm.m);
    kob::wayout way;
    kob::setupstate s(t, way);
    try {
      kob::setup_main(s, 1, argv);
    } catch (const firstquestion&) {
    }
    benchmark::DoNotOptimize(s.defs.lines.size());
  }
}
BENCHMARK(start_to_first_question)->Unit(benchmark::kMillisecond);

}  // namespace
