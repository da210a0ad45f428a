// The printer-port keyer in virtual time: element and gap lengths, speed limits, the queue, BS.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cw/keyer.h"
#include "cw/morsetab.h"
#include "platform/testing/fakes.h"
#include "platform/testing/recordkeyline.h"
#include "platform/testing/virtualtimer.h"

namespace kob {
namespace {

using changes = std::vector<std::pair<uint64_t, bool>>;

struct keyerbench {
  testing::testmachine tm;
  testing::virtualtimer timer{tm.clk};
  testing::recordkeyline line{tm.clk};
  keyer k;

  keyerbench() {
    k.timer = &timer;
    k.line = &line;
    k.tone = &tm.bz;
  }
  void start(bool monitor = true) {
    keyer_start(k);
    keyer_keying(k, true);
    keyer_monitor(k, monitor);
    line.changes.clear();
    tm.bz.changes.clear();
  }
  void put(std::string_view text, bool kana = false) {
    for (char c : text) keyer_put(k, static_cast<uint8_t>(c), kana);
  }
  void run_ms(uint64_t ms) { tm.clk.advance_ms(ms); }
};

// Lengths of the key-down and key-up stretches in turn, from the first key down.
std::vector<uint64_t> stretches(const changes& c) {
  std::vector<uint64_t> out;
  for (size_t i = 1; i < c.size(); ++i) out.push_back(c[i].first - c[i - 1].first);
  return out;
}

// What was keyed, read back at dot length d: "." and "_" by length, " " between characters,
// " | " for a longer gap.
std::string keyed(const changes& c, uint64_t dot_ms) {
  std::string out;
  for (size_t i = 0; i + 1 < c.size(); i += 2) {
    if (!c[i].second || c[i + 1].second) return "out of step";
    uint64_t on = c[i + 1].first - c[i].first;
    out += on == dot_ms ? "." : on == 3 * dot_ms ? "_" : "?";
    if (i + 2 < c.size()) {
      uint64_t off = c[i + 2].first - c[i + 1].first;
      if (off == 3 * dot_ms) out += " ";
      else if (off > 3 * dot_ms) out += " | ";
      else if (off != dot_ms) out += "?";
    }
  }
  return out;
}

TEST(Keyer, ParisAtDotSevenHasExactElementsAndGaps) {
  keyerbench b;
  b.start();
  b.put("PARIS P");
  b.run_ms(10000);
  const std::vector<uint64_t> want = {
      70, 70, 210, 70, 210, 70, 70, 210,  // P and the gap between characters
      70, 70, 210, 210,                   // A
      70, 70, 210, 70, 70, 210,           // R
      70, 70, 70, 210,                    // I
      70, 70, 70, 70, 70, 560,            // S and the space: 8 d
      70, 70, 210, 70, 210, 70, 70,       // P
  };
  ASSERT_FALSE(b.line.changes.empty());
  // The first tick comes 100 ms after the start and takes P; its first element starts 2 d later.
  EXPECT_EQ(b.line.changes.front(), (std::pair<uint64_t, bool>{240, true}));
  EXPECT_EQ(stretches(b.line.changes), want);
  EXPECT_EQ(b.tm.bz.changes, b.line.changes);
  EXPECT_FALSE(b.line.down());
}

TEST(Keyer, MonitorOffKeysWithoutTone) {
  keyerbench b;
  b.start(false);
  b.put("E");
  b.run_ms(1000);
  EXPECT_EQ(b.line.changes.size(), 2u);
  EXPECT_TRUE(b.tm.bz.changes.empty());
}

TEST(Keyer, SpeedControlsStopAtTheirLimits) {
  struct row {
    const char* name;
    std::string controls;
    uint64_t dot_ms;
  } rows[] = {
      {"start speed", "", 70},
      {"CTRL+U twice", "\x15\x15", 50},
      {"CTRL+U down to d = 3", std::string(4, '\x15'), 30},
      {"CTRL+U at d = 3 changes nothing", std::string(9, '\x15'), 30},
      {"CTRL+D up to d = 20", std::string(13, '\x04'), 200},
      {"CTRL+D at d = 20 changes nothing", std::string(20, '\x04'), 200},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    keyerbench b;
    b.start();
    b.put(r.controls);
    b.put("ET");
    b.run_ms(5000);
    EXPECT_EQ(keyed(b.line.changes, r.dot_ms), ". _");
  }
}

TEST(Keyer, QueueHoldsTwoHundredFiftyThreeCodes) {
  keyerbench b;  // not started: nothing is taken from the queue
  for (int i = 0; i < 253; ++i) ASSERT_EQ(keyer_put(b.k, 'E', false), 0) << i;
  EXPECT_EQ(keyer_put(b.k, 'E', false), -1);
  EXPECT_EQ(keyer_put(b.k, 0x08, true), -1);  // the Wabun correction needs a slot too
  EXPECT_EQ(keyer_waiting(b.k), 253);
  // The controls need no slot, so a full queue can still be slowed and emptied.
  EXPECT_EQ(keyer_put(b.k, 0x04, false), 0);
  EXPECT_EQ(b.k.dot, 8);
  EXPECT_EQ(keyer_put(b.k, 0x08, false), 1);
  EXPECT_EQ(keyer_put(b.k, 0x03, false), 252);
  EXPECT_EQ(keyer_waiting(b.k), 0);
  EXPECT_EQ(keyer_put(b.k, 'E', false), 0);
}

TEST(Keyer, FullQueueAfterTheWriteWrapped) {
  keyerbench b;
  b.start();
  b.put("EEEE");
  b.run_ms(3000);  // all keyed: both positions stand at 4
  ASSERT_EQ(keyer_waiting(b.k), 0);
  int taken = 0;
  while (keyer_put(b.k, 'T', false) == 0) ++taken;
  EXPECT_EQ(taken, 253);
}

TEST(Keyer, BackspaceTakesBackOrCorrects) {
  struct row {
    const char* name;
    std::string text;
    bool kana;
    int result;  // of the BS
    std::string keyed;
  } rows[] = {
      {"takes back the last code", "AB", false, 1, "._"},
      {"empty queue: the Latin correction", "", false, 0, "........"},
      {"KANA lock: the Wabun correction", "", true, 0, "..._."},
      {"KANA lock keeps what is queued", "ｲ", true, 0, "._ ..._."},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    keyerbench b;
    b.start();
    b.put(r.text, r.kana);
    EXPECT_EQ(keyer_put(b.k, 0x08, r.kana), r.result);
    b.run_ms(5000);
    EXPECT_EQ(keyed(b.line.changes, 70), r.keyed);
  }
}

TEST(Keyer, WabunTextWithSmallKanaAndMarks) {
  keyerbench b;
  b.start();
  b.put("ｷｯﾃ ｰﾞ");
  b.run_ms(10000);
  EXPECT_EQ(keyed(b.line.changes, 70), "_._.. .__. ._.__ | .__._ ..");
}

TEST(Keyer, OtherBytesAreIgnored) {
  keyerbench b;
  for (uint8_t c : {0, 1, 13, 27, 127, 0x80, 0xA0, 0xE0, 0xFF}) {
    SCOPED_TRACE(int{c});
    EXPECT_EQ(keyer_put(b.k, c, false), 0);
  }
  EXPECT_EQ(keyer_waiting(b.k), 0);
}

TEST(Keyer, StopLeavesKeyUpAndQueueUnkeyed) {
  keyerbench b;
  b.start();
  b.put("TTTT");
  b.run_ms(300);  // inside the first dash
  ASSERT_TRUE(b.line.down());
  keyer_stop(b.k);
  EXPECT_FALSE(b.line.down());
  EXPECT_FALSE(b.tm.bz.changes.back().second);
  EXPECT_FALSE(b.timer.armed());
  size_t seen = b.line.changes.size();
  b.run_ms(5000);
  EXPECT_EQ(b.line.changes.size(), seen);
  // A new start keys only what comes after it, at the start speed.
  keyer_put(b.k, 0x15, false);
  b.start();
  b.put("E");
  b.run_ms(1000);
  EXPECT_EQ(keyed(b.line.changes, 70), ".");
}

TEST(Keyer, KeyingOffLeavesTheLineAlone) {
  keyerbench b;
  b.start();
  keyer_keying(b.k, false);
  b.line.changes.clear();
  b.put("EE");
  b.run_ms(2000);
  EXPECT_TRUE(b.line.changes.empty());
  EXPECT_EQ(b.tm.bz.changes.size(), 4u);
}

TEST(Morsetab, CodesOfCharacters) {
  struct row {
    uint8_t ch;
    int code;
    const char* pattern;
  } rows[] = {
      {' ', 0, " "},       {'!', 1, "_..._._"}, {'0', 16, "_____"}, {'?', 31, "..__.."},
      {'^', 37, "._..."},  {'A', 40, "._"},     {'a', 40, "._"},    {'Z', 65, "__.."},
      {'z', 65, "__.."},   {0xA1, 70, "._._.."}, {0xA7, 76, "__.__"}, {0xB1, 86, "__.__"},
      {0xAF, 84, ".__."},  {0xDD, 130, "._._."}, {0xDF, 132, "..__."},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(int{r.ch});
    ASSERT_TRUE(morse_code(r.ch).has_value());
    EXPECT_EQ(*morse_code(r.ch), r.code);
    EXPECT_STREQ(morsetab[r.code], r.pattern);
  }
  for (uint8_t c : {0x1F, 0x40, 0x5B, 0x5F, 0x60, 0x7B, 0xA0, 0xE0}) {
    SCOPED_TRACE(int{c});
    EXPECT_FALSE(morse_code(c).has_value());
  }
  EXPECT_STREQ(morsetab[morse_latin_correction], "........");
  EXPECT_STREQ(morsetab[morse_wabun_correction], "..._.");
  for (int pause : {32, 33, 34, 35, 36, 39, 66, 67, 68, 69, 133}) EXPECT_STREQ(morsetab[pause], " ");
}

}  // namespace
}  // namespace kob

namespace kob {
namespace {

// The PTT around the keyed elements: lead before the first, tail after the last, one keying for
// messages that follow within the tail, and let go when the keyer stops.
struct pttbench : keyerbench {
  testing::recordkeyline ptt{tm.clk};
  pttbench() {
    k.ptt = &ptt;
    k.ptt_lead = 5;   // 50 ms
    k.ptt_tail = 15;  // 150 ms
  }
};

TEST(KeyerPtt, LeadBeforeTheFirstElementAndTailAfterTheLast) {
  pttbench b;
  b.start();
  b.ptt.changes.clear();
  b.put("TEST");
  b.run_ms(5000);
  ASSERT_EQ(b.ptt.changes.size(), 2u);
  ASSERT_FALSE(b.line.changes.empty());
  uint64_t ptt_on = b.ptt.changes[0].first, ptt_off = b.ptt.changes[1].first;
  EXPECT_TRUE(b.ptt.changes[0].second);
  EXPECT_GE(b.line.changes.front().first - ptt_on, 50u) << "the lead";
  EXPECT_GE(ptt_off - b.line.changes.back().first, 150u) << "the tail";
  EXPECT_LE(ptt_off - b.line.changes.back().first, 150u + 70u) << "and no more than a gap beyond it";
  EXPECT_EQ(keyed(b.line.changes, 70), "_ . ... _");
}

TEST(KeyerPtt, AMessageWithinTheTailKeepsThePttDown) {
  pttbench b;
  b.start();
  b.ptt.changes.clear();
  b.put("E");
  b.run_ms(400);  // E is over; the tail still runs
  b.put("E");
  b.run_ms(2000);
  EXPECT_EQ(b.ptt.changes.size(), 2u) << "one keying for both";
  b.put("E");
  b.run_ms(2000);
  EXPECT_EQ(b.ptt.changes.size(), 4u) << "a message after the tail keys it again";
  EXPECT_FALSE(b.ptt.down());
}

TEST(KeyerPtt, StopLetsThePttGoAtOnce) {
  pttbench b;
  b.start();
  b.put("CQ CQ CQ");
  b.run_ms(300);
  ASSERT_TRUE(b.ptt.down());
  keyer_stop(b.k);
  EXPECT_FALSE(b.ptt.down());
  EXPECT_FALSE(b.line.down());
}

}  // namespace
}  // namespace kob
