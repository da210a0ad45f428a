// The CW link in the entry loop: SHIFT+HOME, the memories on the function keys, the labels on the key
// line, the auto-repeat on the idle service's seconds and the CW terminal, all from terminal bytes.
#include <gtest/gtest.h>

#include "cw/cw.h"
#include "entry/entryfixture.h"
#include "platform/testing/recordkeyline.h"
#include "platform/testing/virtualtimer.h"

namespace kob {
namespace {

using namespace testing;

struct cwentry : entryfixture {
  recordkeyline* line = nullptr;

  void start(std::string_view lines) {
    try {
      configure(lines);
    } catch (const leaving&) {
      FAIL() << show(k.way.message);
    }
    k.cw.dev.timer = [this] { return std::unique_ptr<itimer>(std::make_unique<virtualtimer>(tm.clk)); };
    k.cw.dev.keyingline = [this] {
      auto l = std::make_unique<recordkeyline>(tm.clk);
      line = l.get();
      return std::unique_ptr<keyline>(std::move(l));
    };
    cwlink l = cw_parts(k);
    cw_keylabels(l);
    ASSERT_EQ(cw_start(l), 0);
  }
  std::string keyline_row() { return tm.row(k.frame.keylinerow - 1); }
  std::string window_row(int r) {
    std::string s = tm.row(k.cfg.rsp - 1 + r).substr(1);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }
};

constexpr const char* f1 = "\x1bOP";
constexpr const char* f2 = "\x1bOQ";
constexpr const char* f10 = "\x1b[21~";
constexpr const char* shift_home = "\x1b[1;2H";

TEST_F(cwentry, MemoriesFromTheFunctionKeysInCwInputMode) {
  start("UZP=20\r\nRSX=11\r\nR01=CQ|CQ_DE_JA1ZZZ\r\nR02=TU|!C_5NN!B\r\n");
  std::string before, during;
  steps.push_back(typed(shift_home, [&] { before = keyline_row(); }));
  steps.push_back(typed("JA1ABC"));
  steps.push_back(typed(f2));
  steps.push_back(typed(shift_home, [&] { during = keyline_row(); }));
  steps.push_back(typed(f2));  // out of CW input mode F2 is the His RST field again
  run();
  EXPECT_EQ(before.substr(0, 8), "1Call j ");
  EXPECT_EQ(during, "1    CQ 2    TU 3       4       5      ZZ6       7       8       9       0 Term ");
  EXPECT_EQ(window_row(0), "JA1ABC 5NN001");
}

TEST_F(cwentry, AutoRepeatRunsOnTheSecondsOfTheIdleService) {
  start("UZP=20\r\nRSX=11\r\nRSA=30\r\nR01=CQ|E\r\n");
  std::string counting, later, after;
  steps.push_back(typed(shift_home));
  steps.push_back(typed(f1));
  steps.push_back(step("", 0, [&] { counting = keyline_row(); }));
  steps.push_back(quiet(31500));
  steps.push_back(step("", 0, [&] { later = keyline_row(); }));
  steps.push_back(typed(f1));
  steps.push_back(step("", 0, [&] { after = keyline_row(); }));
  run();
  EXPECT_TRUE(counting.starts_with(show("1ﾉｺﾘ9ｶｲ "))) << counting;
  EXPECT_TRUE(later.starts_with(show("1ﾉｺﾘ8ｶｲ "))) << later;
  EXPECT_EQ(after.substr(0, 8), "1    CQ ");
  EXPECT_EQ(window_row(0), "EE");
  EXPECT_EQ(tm.bz.beeps(), 3 + 1 + 2);
}

TEST_F(cwentry, TerminalTakesTerminalKeys) {
  start("UZP=20\r\nRSX=11\r\n");
  steps.push_back(typed(shift_home));
  steps.push_back(typed(std::string(f10) + "CQ\x7f" "E\x1b"));
  run();
  EXPECT_EQ(keyer_waiting(k.cw.ky) + static_cast<int>(line->changes.size() / 2), 2);
}

}  // namespace
}  // namespace kob
