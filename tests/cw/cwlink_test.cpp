// The CW link: memories and their labels, the send chain, the auto-repeat CQ, start and stop.
#include <gtest/gtest.h>

#include <string>

#include "cw/cwfixture.h"
#include "term/keyin.h"

namespace kob {
namespace {

using testing::cwbench;
using testing::cwqso;
using testing::show;

TEST(CwLabels, FromTheMemories) {
  cwbench b(11);
  b.memory(1, "CQ|CQ_CQ_TEST_DE_!X");
  b.memory(2, "!C_5NN!B");
  b.memory(3, "TU|TU_QRZ?");
  b.memory(4, "LONGERTEXT");
  b.memory(9, "Bufｸﾘﾔ|&h03");
  cw_keylabels(b.l);
  EXPECT_EQ(show(b.cw.keylabels), show("1    CQ 2!C_5NN 3    TU 4LONGER 5      ZZ6       7       8       "
                                      "9Bufｸﾘﾔ 0 Term "));
  EXPECT_EQ(b.cw.keylabels.size(), 80u);
  EXPECT_EQ(b.cw.keylabels.substr(39, 2), "ZZ");
}

TEST(CwSend, MemoriesGoToTheKeyerTheWindowAndTheLog) {
  cwbench b(11);
  b.cfg.rsf = b.dir.path + "CW.LOG";
  b.cfg.rmem[9 + 2] = "TEST_DE_JA1ZZZ";  // R0X=
  b.memory(1, "CQ|CQ_!X");
  b.memory(2, "!C_5NN!b/");
  cwlog_open(b.cw.log, b.cfg, b.tm.m, {"/"});
  ASSERT_EQ(cw_start(b.l), 0);
  b.log.logcount = 6;
  logrec line = cwqso("JA1ABC");
  EXPECT_EQ(cw_fkey(b.l, line, 'a'), 1);
  EXPECT_EQ(cw_fkey(b.l, line, 'b'), 1);
  EXPECT_EQ(cw_fkey(b.l, line, 'k'), 0);
  EXPECT_EQ(cw_fkey(b.l, line, 'A'), 0);
  EXPECT_EQ(b.window_row(0), "CQ TEST DE JA1ZZZJA1ABC 5NNTTB");
  EXPECT_EQ(b.tm.attr(1, b.cfg.rsp - 1), b.cfg.rst);
  EXPECT_EQ(b.dir.read("CW.LOG"), "CQ TEST DE JA1ZZZJA1ABC 5NNTTB\r\n");
  EXPECT_EQ(keyer_waiting(b.cw.ky), 30);
  b.tm.clk.advance_ms(60000);
  EXPECT_TRUE(keyer_idle(b.cw.ky));
  EXPECT_FALSE(b.downs().empty());
}

TEST(CwSend, StartStringHasNoLineAndIsSentOnce) {
  cwbench b(11);
  b.cfg.rss = "!C&H15&H15";  // two steps faster
  ASSERT_EQ(cw_start(b.l), 0);
  EXPECT_EQ(b.window_row(0).substr(0, 2), "!C");
  EXPECT_EQ(b.cw.ky.dot, 5);
  EXPECT_EQ(keyer_waiting(b.cw.ky), 2);  // "!" and "C"
  EXPECT_TRUE(b.line->changes.empty() || !b.line->down());
}

TEST(CwSend, KanaLockTurnsBackspaceIntoTheWabunCorrection) {
  cwbench b(11);
  ASSERT_EQ(cw_start(b.l), 0);
  cw_send(b.l, "ｲﾛ");
  b.tm.keys.set_shift(shiftbit::kana);
  cw_putc(b.l, 8);
  EXPECT_EQ(keyer_waiting(b.cw.ky), 3);
  b.tm.keys.set_shift(0);
  cw_putc(b.l, 8);
  EXPECT_EQ(keyer_waiting(b.cw.ky), 2);
}

// The idle service sees a new second: the clock moves on a second and the link hears of it.
void seconds(cwbench& b, int n) {
  for (int i = 0; i < n; ++i) {
    b.tm.clk.advance_ms(1000);
    cw_second(b.l);
  }
}

TEST(CwRepeat, TenSendsThirtySecondsApartWithTheCountdown) {
  cwbench b(11);
  b.cfg.rsa = 30;
  b.memory(1, "CQ|E");
  cw_keylabels(b.l);
  std::string before = b.cw.keylabels;
  ASSERT_EQ(cw_start(b.l), 0);
  logrec line = cwqso("JA1ABC");
  EXPECT_EQ(cw_fkey(b.l, line, 'a'), 1);
  EXPECT_EQ(b.tm.bz.beeps(), 3);
  EXPECT_EQ(show(b.cw.keylabels.substr(0, 7)), show("1ﾉｺﾘ9ｶｲ"));
  EXPECT_EQ(b.cw.keylabels.substr(7), before.substr(7));
  std::string digits = "9";
  for (int send = 1; send <= 9; ++send) {
    seconds(b, 30);
    if (send < 9) digits += b.cw.keylabels[4];
  }
  EXPECT_EQ(digits, "987654321");
  seconds(b, 100);
  std::vector<uint64_t> d = b.downs();
  ASSERT_EQ(d.size(), 10u);
  for (size_t i = 1; i < d.size(); ++i) {
    SCOPED_TRACE(i);
    // Each send waits for its beep (3 display frames) before it is queued.
    EXPECT_NEAR(static_cast<double>(d[i] - d[i - 1]), 30000.0, 120.0);
  }
  EXPECT_FALSE(cw_repeating(b.l));
  EXPECT_EQ(b.cw.keylabels, before);
  EXPECT_EQ(b.tm.bz.beeps(), 3 + 9 + 2);
}

TEST(CwRepeat, StoppedByTheFunctionKeys) {
  struct row {
    const char* name;
    int key;
    int keyed;  // sends of R01= and R02= keyed
  } rows[] = {
      {"F1 again", 'a', 1},
      {"F2 sends its memory", 'b', 2},
      {"F9 sends its memory", 'i', 2},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    cwbench b(11);
    b.cfg.rsa = 30;
    b.memory(1, "E");
    b.memory(2, "E");
    b.memory(9, "E");
    cw_keylabels(b.l);
    std::string before = b.cw.keylabels;
    ASSERT_EQ(cw_start(b.l), 0);
    logrec line = cwqso("JA1ABC");
    cw_fkey(b.l, line, 'a');
    seconds(b, 10);
    int beeps = b.tm.bz.beeps();
    cw_fkey(b.l, line, r.key);
    EXPECT_EQ(b.tm.bz.beeps() - beeps, 2);
    EXPECT_FALSE(cw_repeating(b.l));
    EXPECT_EQ(b.cw.keylabels, before);
    seconds(b, 100);
    EXPECT_EQ(static_cast<int>(b.downs().size()), r.keyed);
  }
}

TEST(CwRepeat, F10StopsItAndOpensTheTerminal) {
  cwbench b(11);
  b.cfg.rsa = 30;
  b.memory(1, "E");
  cw_keylabels(b.l);
  ASSERT_EQ(cw_start(b.l), 0);
  logrec line = cwqso("JA1ABC");
  cw_fkey(b.l, line, 'a');
  b.tm.keys.push("\x1b");
  cw_fkey(b.l, line, 'j');
  EXPECT_FALSE(cw_repeating(b.l));
  EXPECT_EQ(b.lastset, 0);
}

TEST(CwRepeat, OutOfRangeIntervalSendsOnce) {
  for (int rsa : {0, 20, 601}) {
    SCOPED_TRACE(rsa);
    cwbench b(11);
    b.cfg.rsa = static_cast<int16_t>(rsa);
    b.memory(1, "E");
    ASSERT_EQ(cw_start(b.l), 0);
    logrec line = cwqso("JA1ABC");
    cw_fkey(b.l, line, 'a');
    EXPECT_FALSE(cw_repeating(b.l));
    seconds(b, 200);
    EXPECT_EQ(b.downs().size(), 1u);
    EXPECT_EQ(b.tm.bz.beeps(), 0);
  }
}

TEST(CwRepeat, RebuiltLabelsKeepTheCountdown) {
  cwbench b(12);
  b.cfg.rsa = 30;
  b.memory(1, "CQ|E");
  cw_keylabels(b.l);
  ASSERT_EQ(cw_start(b.l), 0);
  logrec line = cwqso("JA1ABC");
  cw_fkey(b.l, line, 'a');
  EXPECT_EQ(b.tm.bz.beeps(), 0);  // with the monitor tone the start does not beep
  seconds(b, 31);
  b.memory(1, "NEW|E");  // the defaults screen edited the memory
  cw_keylabels(b.l);
  EXPECT_EQ(show(b.cw.keylabels.substr(0, 7)), show("1ﾉｺﾘ8ｶｲ"));
  cw_fkey(b.l, line, 'a');
  EXPECT_EQ(b.cw.keylabels.substr(0, 8), "1   NEW ");
}

TEST(CwStart, KeyingLineThatCannotOpen) {
  cwbench b(12);
  b.line_opens = false;
  b.memory(1, "TEST");
  ASSERT_EQ(cw_start(b.l), 0);
  EXPECT_EQ(b.window_row(1), show("CWキーイング回線が開けません (KOB_KEYLINE)。CWは使えません。"));
  logrec line = cwqso("JA1ABC");
  EXPECT_EQ(cw_fkey(b.l, line, 'a'), 1);  // shown and logged, keyed nowhere
  EXPECT_EQ(b.window_row(2), "TEST");
  EXPECT_FALSE(b.cw.ky.started);
  cw_stop(b.l);  // and the way out still plays the farewell
  EXPECT_EQ(b.tm.bz.beeps(), 10);
}

TEST(CwStart, SerialPortThatCannotOpen) {
  struct row {
    const char* name;
    int rsx;
    bool device;
  } rows[] = {
      {"rate index above the family", 10, true},
      {"no device", 4, false},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    cwbench b(r.rsx);
    b.cw.dev.family = sioclock::mhz1_9968;
    if (!r.device) b.cw.dev.serial = nullptr;
    EXPECT_EQ(cw_start(b.l), -1);
    EXPECT_FALSE(b.cw.serialopen);
  }
}

TEST(CwStop, EndStringIsKeyedThenTheFarewell) {
  cwbench b(11);
  b.cfg.rse = "TU";
  ASSERT_EQ(cw_start(b.l), 0);
  cw_stop(b.l);
  EXPECT_EQ(b.downs().size(), 4u);  // T and U: _ .._
  EXPECT_FALSE(b.line->down());
  EXPECT_FALSE(b.timer->armed());
  EXPECT_EQ(b.tm.bz.beeps(), 10);  // " __... ...__"
  cw_stop(b.l);                  // once only
  EXPECT_EQ(b.tm.bz.beeps(), 10);
}

TEST(CwStop, KeyCutsTheEndStringShort) {
  cwbench b(11);
  b.cfg.rse = "CQ CQ CQ CQ CQ";
  ASSERT_EQ(cw_start(b.l), 0);
  b.tm.keys.push_at(b.tm.clk.monotonic_ms() + 1000, "x");
  cw_stop(b.l);
  EXPECT_GT(b.downs().size(), 0u);
  EXPECT_LT(b.downs().size(), 6u);
  EXPECT_EQ(b.tm.keys.pending(), 0u);
}

TEST(CwStop, WithoutCwOnlyTheFarewell) {
  cwbench b(-1);
  cw_stop(b.l);  // never started: nothing at all
  EXPECT_EQ(b.tm.bz.beeps(), 0);
  ASSERT_EQ(cw_start(b.l), 0);
  uint64_t frames = b.tm.clk.frames_waited();
  cw_stop(b.l);
  EXPECT_EQ(b.tm.bz.beeps(), 10);
  // 20 frames, then 36 units of 3 frames.
  EXPECT_EQ(b.tm.clk.frames_waited() - frames, 20u + 108u);
}

}  // namespace
}  // namespace kob

namespace kob {
namespace {

TEST(CwPtt, TheKeyerKeysThePttOfTheSettingAndGoesOnWithoutOneThatDoesNotOpen) {
  for (bool opens : {true, false}) {
    SCOPED_TRACE(opens ? "opens" : "does not open");
    testing::cwbench b(11);
    testing::recordkeyline* ptt = nullptr;
    b.cw.dev.ptt = [&]() -> std::unique_ptr<keyline> {
      if (!opens) return nullptr;
      auto v = std::make_unique<testing::recordkeyline>(b.tm.clk);
      ptt = v.get();
      return v;
    };
    b.cw.dev.ptt_notice = "NOPTT";
    b.cw.dev.ptt_lead_ms = 45;  // whole ticks: 50 ms
    b.cw.dev.ptt_tail_ms = 200;
    ASSERT_EQ(cw_start(b.l), 0);
    EXPECT_FALSE(b.cw.off) << "CW goes on";
    EXPECT_EQ(b.window_row(1).find("NOPTT") != std::string::npos, !opens);
    cw_send(b.l, "E");
    b.tm.clk.advance_ms(3000);
    ASSERT_FALSE(b.downs().empty());
    if (!opens) continue;
    // Let go at the start, then keyed once around the message.
    ASSERT_EQ(ptt->changes.size(), 3u);
    EXPECT_FALSE(ptt->changes[0].second);
    EXPECT_TRUE(ptt->changes[1].second);
    EXPECT_GE(b.downs().front() - ptt->changes[1].first, 50u);
    EXPECT_GE(ptt->changes[2].first - b.line->changes.back().first, 200u);
    EXPECT_FALSE(ptt->down());
  }
}

}  // namespace
}  // namespace kob
