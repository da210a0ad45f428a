// The rate figures against a log of known times, the rate row of the entry form and the rate
// window through the real entry loop, typed on a terminal.
#include <gtest/gtest.h>

#include "aids/rate.h"
#include "aids/ratewin.h"
#include "entry/entryfixture.h"
#include "term/helpbuilder.h"
#include "term/helppages.h"

namespace kob::testing {
namespace {

// A contest contact at a time of 2026-12-20 (JST) on a band and mode.
std::string at(std::string_view call, int hh, int mm, std::string_view freq = "7", std::string_view csd = "C",
               std::string_view rcvd = "13M") {
  logrec r = contact(call, freq, "CW", rcvd, csd);
  r.set(f_year, "26");
  r.set(f_month, "12");
  r.set(f_day, "20");
  char t[3];
  std::snprintf(t, sizeof t, "%02d", hh);
  r.set(f_hour, t);
  std::snprintf(t, sizeof t, "%02d", mm);
  r.set(f_minute, t);
  std::string line = logrec_toline(r, 11);
  line.pop_back();
  return line + "\r\n";
}

int64_t minute(int hh, int mm) { return jst_minutes(2026, 12, 20, hh, mm); }

TEST(rate_figures, the_last_ten_and_sixty_minutes_and_the_best_hour) {
  std::vector<int64_t> log = {minute(9, 0), minute(9, 10), minute(9, 20), minute(9, 59), minute(10, 0),
                              minute(10, 5), minute(11, 55), minute(11, 58), minute(12, 0)};
  struct row {
    const char* name;
    int64_t now;
    ratefigures want;
  } rows[] = {
      // The best 60 minutes: 09:10 to 10:09 hold five.
      {"noon: 11:51 to 12:00 and 11:01 to 12:00", minute(12, 0), {3, 3, 5, minute(9, 10)}},
      {"a minute later: 11:55 still inside ten", minute(12, 1), {3, 3, 5, minute(9, 10)}},
      {"12:10: every one ten minutes old", minute(12, 10), {0, 3, 5, minute(9, 10)}},
      {"10:05: later contacts are not yet", minute(10, 5), {3, 5, 5, minute(9, 10)}},
      {"before the first", minute(8, 0), {0, 0, 5, minute(9, 10)}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    ratefigures f = rate_figures(log, r.now);
    EXPECT_EQ(f.last10, r.want.last10);
    EXPECT_EQ(f.last60, r.want.last60);
    EXPECT_EQ(f.best60, r.want.best60);
    EXPECT_EQ(f.beststart, r.want.beststart);
  }
  EXPECT_EQ(rate_figures({}, minute(12, 0)).beststart, -1);
}

struct ratefixture : ::testing::Test, entryworld {
  void start(std::string_view cfg = "") {
    tm.clk.set({2026, 12, 20, 12, 0, 0, 0});
    configure("FRQ=7\r\nMOD=CW\r\nMLN=11\r\nCNO=-1\r\nMMD=4\r\nMLT=PREF\r\nSUF=PLMH\r\n" + std::string(cfg),
              at("JA1AAA", 9, 0) + at("JA1AAB", 9, 10, "14", "C", "10M") + at("JA1AAC", 11, 55) +
                  at("JA1AAD", 11, 58, "7", "S") + at("JA1AAE", 11, 59, "14", "C", "13M") +
                  at("JA1AAF", 11, 59, "14", "D"));
  }
  std::string row(int r) const {
    std::string s = cells(0, r, screen_cols);
    return s.erase(s.find_last_not_of(' ') + 1);
  }
};

TEST_F(ratefixture, the_form_shows_the_rate_and_a_commit_raises_it) {
  start();
  std::string before, after;
  int titles = k.cfg.nop + 2;
  steps.push_back(typed("", [&] { before = cells(53, titles, rate_width); }));
  steps.push_back(typed("JA2XYZ\eOS20M\r\r"));
  steps.push_back(typed("", [&] { after = cells(53, titles, rate_width); }));
  std::string later;
  steps.push_back(quiet(11 * 60 * 1000));
  steps.push_back(typed("", [&] { later = cells(53, titles, rate_width); }));
  run();
  // Eleven minutes on, the idle minute has taken the last ten down to nothing.
  EXPECT_EQ(later.substr(0, later.find_last_not_of(' ') + 1), show("10分0 60分3 最高3"));
  // S and D records count for nothing.
  EXPECT_EQ(before.substr(0, before.find_last_not_of(' ') + 1), show("10分2 60分2 最高2"));
  EXPECT_EQ(after.substr(0, after.find_last_not_of(' ') + 1), show("10分3 60分3 最高3"));
}

TEST_F(ratefixture, the_window_shows_hours_bands_score_and_missing_multipliers) {
  start();
  dir.write("KOB.HLP", helpbuilder().page(helpno::rate, "03 03 rate", {"RATE WINDOW HELP"}).end());
  std::vector<std::string> shown;
  bool helped = false;
  steps.push_back(typed("\x12"));  // CTRL+R
  steps.push_back(typed("\e[4~", [&] {
    for (int r = 1; r <= 22; ++r) shown.push_back(row(r));
  }));
  steps.push_back(typed("\e", [&] { helped = tm.rows(0, 23).find("RATE WINDOW HELP") != std::string::npos; }));
  steps.push_back(typed("x"));
  std::string afterwards;
  steps.push_back(typed("", [&] { afterwards = row(k.cfg.nop - 1); }));
  run();
  std::vector<std::string> want = {
      " 【レート】 10分間 2局   60分間 2局   最高の60分間 2局  (12/20 09:00から)",
      "",
      " 【時間ごとの交信】  7MHz     14MHz     計",
      " 12/20 03時                             0",
      " 12/20 04時                             0",
      " 12/20 05時                             0",
      " 12/20 06時                             0",
      " 12/20 07時                             0",
      " 12/20 08時                             0",
      " 12/20 09時          ■■■1  ■■■1   2",
      " 12/20 10時                             0",
      " 12/20 11時          ■■■1  ■■■1   2",
      " 12/20 12時                             0",
      "",
      " 【バンドごとの得点】  交信  得点 マルチ  まだのマルチ",
      // The multipliers of MLT=PREF not yet worked on the band, in their order.
      " 7MHz                    2     2     1  60: 02 03 04 05 06 07 08 09 10 11 ...",
      " 14MHz                   2     2     2  59: 02 03 04 05 06 07 08 09 11 12 ...",
      "    計                   4     4     3   得点 12",
      "",
  };
  shown.resize(want.size());
  for (std::string& w : want) w = show(w);
  EXPECT_EQ(shown, want);
  EXPECT_TRUE(helped);
  EXPECT_EQ(afterwards.substr(0, 6), "  No.7");
}

}  // namespace
}  // namespace kob::testing
