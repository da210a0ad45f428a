// Time of the live dupe and multiplier tests over a full table, of the live score at a commit, and
// of re-reading a full log.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "entry/worked.h"
#include "entry/kobctx.h"
#include "logstore/dupecheck.h"
#include "logstore/livescore.h"
#include "logstore/logfile.h"
#include "logstore/logline.h"
#include "platform/testing/fakes.h"

namespace {

using namespace kob;

constexpr int records = 4000;

// A logger context with a full log of 4000 contacts: 4000 different calls on six bands, the
// searched call worked three times.
struct fulllog {
  testing::testmachine tm;
  kobctx k{tm.m};
  std::string dir;

  fulllog() {
    char name[] = "/tmp/kobbenchXXXXXX";
    dir = mkdtemp(name);
    k.cfg.hlt = dir + "/L.TXT";
    k.cfg.hcp = 12;
    k.cfg.hch = 4;
    // The beeps as the demo station has them: they start and are not waited for.
    k.cfg.dbz = 1;
    k.cfg.nbz = 1;
    k.log.dupetable.assign(records + 1, dupeentry{});
    const char* bands[] = {"3.5", "7", "14", "21", "28", "50"};
    for (int i = 0; i < records; ++i) {
      logrec r = contact(i % 1000 == 7 ? "JA1ZZZ" : call(i), bands[i % 6], std::to_string(1000 + i % 60) + "M");
      ++k.log.logcount;
      if (!logappend(k.log, k.cfg, r).ok()) std::abort();
    }
  }
  ~fulllog() { std::filesystem::remove_all(dir); }

  static std::string call(int i) {
    std::string c = "JA0AAA";
    c[2] = static_cast<char>('0' + i % 10);
    c[3] = static_cast<char>('A' + i / 10 % 26);
    c[4] = static_cast<char>('A' + i / 260 % 26);
    c[5] = static_cast<char>('A' + i / 6760 % 26);
    return c;
  }
  static logrec contact(std::string_view call, std::string_view freq, std::string_view rcvd) {
    logrec r;
    for (int f = 0; f < f_remarks2; ++f) r.set(f, "");
    r.set(f_call, call);
    r.set(f_freq, freq);
    r.set(f_mode, "SSB");
    r.set(f_rcvdno, rcvd);
    r.set(f_csd, "C");
    return r;
  }
};

// The call's earlier contacts are read from disk and shown; a call never worked only scans the table.
void logfind_newmult(benchmark::State& state, const char* call) {
  fulllog log;
  logrec page = fulllog::contact(call, "14", "1099M");
  std::string line = logrec_toline(page, log.k.cfg.mln);
  for (auto _ : state) {
    worked_show(log.k, line);
    newmult_show(log.k, page, multform::rcvd);
  }
}
BENCHMARK_CAPTURE(logfind_newmult, full_table, "JA1ZZZ")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(logfind_newmult, no_match_full_table, "7K1XYZ")->Unit(benchmark::kMicrosecond);

// What the live score adds to a commit at 4000 contacts: the dupetable entry of the new record
// built alone, and built with the score taken back and counted again (as dupeset does), then the
// totals the status row shows. The difference is the score's cost.
void commit_entry(benchmark::State& state) {
  fulllog log;
  bool with_score = state.range(0) != 0;
  logrec r = fulllog::contact("JA9NEW", "21", "1301M");
  std::string line = logrec_toline(r, log.k.cfg.mln);
  int n = records;  // the record just committed, written again each round
  int64_t score = 0;
  for (auto _ : state) {
    if (with_score) {
      if (!dupeset(log.k.log, log.k.cfg, n, line).ok()) std::abort();
      score += live_total(log.k.log.live).score;
    } else {
      log.k.log.dupetable[static_cast<size_t>(n - 1)] = dupe_make(log.k.cfg, n, line);
    }
    benchmark::DoNotOptimize(score);
  }
}
BENCHMARK(commit_entry)->Arg(0)->Arg(1)->ArgName("score")->Unit(benchmark::kMicrosecond);

void BM_logreread_4000_records(benchmark::State& state) {
  fulllog log;
  for (auto _ : state) {
    if (!logreread(log.k.log, log.k.cfg).ok()) std::abort();
    benchmark::DoNotOptimize(log.k.log.logcount);
  }
}
BENCHMARK(BM_logreread_4000_records)->Unit(benchmark::kMillisecond);

}  // namespace
