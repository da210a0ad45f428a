// The live score against F19's tally: random commits, corrections and deletes over many seeds and rules.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "cfg/cfgread.h"
#include "logstore/livescore.h"
#include "logstore/logfixture.h"
#include "output/export.h"
#include "output/logrecords.h"
#include "output/tally.h"
#include "support/exits.h"

namespace kob {
namespace {

struct livefixture : ::testing::Test, testing::testkob, testing::logfiles {
  livefixture() : logfiles(k.cfg, k.log) {}

  // F19's score of the log as it stands on disk: the tally over the dupetable, the e-log's sums.
  exportscore tallied() {
    logrecords recs;
    EXPECT_EQ(logrecords_read(recs, k.log, k.cfg), nullptr);
    outchannel ch{k.out, k.cfg, k.way};
    logrun run{ch, k.log, recs, k.t};
    work_fill(k.log);
    dupe_mark(k.log);
    if (k.cfg.ccc == 2) mult_mark(k.log);
    work_sort(k.log, workorder::record);
    return export_score(run);
  }

  void same(const char* when) {
    SCOPED_TRACE(when);
    exportscore want = tallied();
    livetotal got = live_total(k.log.live);
    for (int b = 0; b < band_count; ++b) {
      SCOPED_TRACE("band " + std::to_string(b));
      const bandscore &w = want.bands[static_cast<size_t>(b)], &g = k.log.live.bands[static_cast<size_t>(b)];
      EXPECT_EQ(g.qsos, w.qsos);
      EXPECT_EQ(g.points, w.points);
      EXPECT_EQ(g.mults, w.mults);
    }
    EXPECT_EQ(got.total.qsos, want.total.qsos);
    EXPECT_EQ(got.total.mults, want.total.mults);
    EXPECT_EQ(got.score, want.score);
  }
};

// Settings that change what counts: modes apart or not, the multiplier pass or not, bonus rules,
// bands without points, the exchange list, a contact with a wrong number keeping its points, a period.
const char* const settings[] = {
    "MMD=4\r\nCCC=2\r\nCWF=1\r\nKEN=0\r\nCWP=1111111111111111\r\nAMP=0111111111111111\r\n",
    "MMD=4\r\nCCC=2\r\nCWF=0\r\nKEN=B13\r\nCWB=3333333333333333\r\nAMB=2222222222222222\r\nMLT=PREF\r\nSUF=PLMH\r\n",
    "MMD=3\r\nCCC=0\r\nCWF=1\r\nKEN=j\r\nCWP=12345678901\r\nAMP=12345678901\r\n",
    "MMD=4\r\nCCC=2\r\nCWF=1\r\nMLT=PREF\r\nSUF=PLMH\r\nIVP=1\r\nPRD=202604252100-202604262100\r\n",
    "MMD=6\r\nCCC=1\r\nCWF=0\r\nKEN=t\r\nCWP=123456789012345678901234567\r\nAMP=987654321098765432109876543\r\n",
    "MMD=4\r\nCCC=2\r\nKEN=party\r\n",
};

TEST_F(livefixture, equals_the_tally_after_random_commits_corrections_and_deletes) {
  const char* calls[] = {"JA1AAA", "JA1BBB", "JA2CCC", "JH3DDD", "JR8EEE", "7K1FFF"};
  const char* freqs[] = {"1.9", "3.8", "7", "14", "50", "430", "5600", "xx"};
  const char* modes[] = {"CW", "SSB", "FM"};
  const char* numbers[] = {"13M", "13H", "10P", "101L", "99M", "10", "1002M", "", "48X", "13W"};
  const char* csds[] = {"C", "C", "C", "C", "S", "D"};
  const char* days[] = {"25", "26", "27"};
  const char* hours[] = {"20", "21", "09"};
  for (unsigned seed = 1; seed <= 60; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    auto pick = [&](const auto& a) { return a[rng() % std::size(a)]; };
    k.cfg = cfgdata{};
    k.cfg.hlt = dir + "/L.TXT";
    writefile("");
    k.log.logcount = 0;
    k.log.dupetable.assign(4001, dupeentry{});
    k.log.work.assign(4001, dupeentry{});
    std::string cfgfile = dir + "/RULES.CFG";
    {
      std::ofstream out(cfgfile, std::ios::binary);
      out << settings[seed % std::size(settings)];
    }
    logrec defaults{};
    ASSERT_EQ(cfg_read(k.cfg, tm.m, cfgfile, defaults), 0);
    ASSERT_TRUE(logreread(k.log, k.cfg).ok());
    auto contact = [&] {
      logrec r = qso(pick(calls), pick(freqs), pick(modes), pick(numbers), pick(csds));
      r.set(f_month, "04");
      r.set(f_day, pick(days));
      r.set(f_hour, pick(hours));
      r.set(f_minute, "00");
      return r;
    };
    for (int step = 0; step < 120; ++step) {
      unsigned what = rng() % 10;
      if (k.log.logcount == 0 || what < 6) {
        logrec r = contact();
        ++k.log.logcount;
        ASSERT_TRUE(logappend(k.log, k.cfg, r).ok());
      } else {
        int n = 1 + static_cast<int>(rng() % k.log.logcount);
        logrec r = contact();
        if (what == 9) r.set(f_csd, "D");  // the correction mode's delete
        ASSERT_TRUE(logupdate(k.log, k.cfg, n, r).ok());
      }
      if (step % 20 == 19) same("after a step");
    }
    same("at the end");
    // The pack and a start read the whole log again: the score stays.
    ASSERT_TRUE(logreread(k.log, k.cfg).ok());
    same("read again");
  }
}

}  // namespace
}  // namespace kob
