// The F17 screen: the counts in the title, the new multipliers one a line, HELP and the way out.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "cfg/cfgread.h"
#include "logger/framelinks.h"
#include "logstore/logfixture.h"
#include "support/exits.h"
#include "output/multlist.h"
#include "support/text.h"
#include "term/keyin.h"

namespace kob {
namespace {

struct multscreen : ::testing::Test, testing::testkob, testing::logfiles {
  multscreen() : logfiles(k.cfg, k.log) {
    cfg_layout(k.cfg);
    k.cfg.mmd = 3;
    k.cfg.ccc = 2;
    k.cfg.cwf = 1;
  }
  void run() { multlist(k.cfg, k.log, k.t, frame_outlink(k)); }
  std::string row(int r) {
    std::string s = tm.row(r);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }
  // Once the list runs (its title shows the counts): the rows around it, and the key typed.
  // A list that never comes up ends the test instead of waiting for ever.
  std::string shown;
  int sightings = 0;
  void when_listed(std::string_view key) {
    tm.keys.on_empty = [this, key = std::string(key)] {
      if (!shown.empty()) return;
      std::string title = row(k.cfg.hcp - 2);
      if (title.find(testing::utf(u8"マルチ=")) == std::string::npos) {
        if (tm.keys.empty_polls() > 100000) throw std::runtime_error("the list never came up");
        return;
      }
      // The first poll after the title is the list's flush of typed keys, before it draws.
      if (++sightings < 2) return;
      for (int r = k.cfg.hcp - 2; r < k.cfg.hcp + k.cfg.listh; ++r) shown += row(r) + "|";
      tm.keys.push(key);
    };
  }
};

TEST_F(multscreen, shows_both_counts_and_one_line_per_new_multiplier) {
  add("JA1AAA", "14", "SSB", "13");
  add("JA1BBB", "14", "CW", "13");
  add("JA1CCC", "21", "CW", "13");
  add("JA1AAA", "14", "SSB", "13");
  add("JA1DDD", "7", "CW", "10", "S");
  when_listed("\x1b");
  run();
  const std::string& seen = shown;
  EXPECT_NE(seen.find(testing::utf(u8"マルチ=2,  有効局=3 ↑↓")), std::string::npos) << seen;
  // The score first: two bands (CW and phone apart on 14 MHz), then the product.
  EXPECT_NE(seen.find(testing::utf(u8"   14MHz    2局    1マルチ     2点")), std::string::npos) << seen;
  EXPECT_NE(seen.find(testing::utf(u8"   21MHz    1局    1マルチ     1点")), std::string::npos) << seen;
  EXPECT_NE(seen.find(testing::utf(u8"得点 3点×2マルチ=6")), std::string::npos) << seen;
  EXPECT_NE(seen.find("   1    1   14 FONE 13       JA1AAA"), std::string::npos) << seen;
  EXPECT_NE(seen.find("   2    3   21 CW   13       JA1CCC"), std::string::npos) << seen;
  EXPECT_EQ(seen.find("JA1BBB"), std::string::npos) << seen;
  EXPECT_EQ(k.frame.keyset, 0);
  EXPECT_EQ(k.t.win.stack.size(), 0u);
}

TEST_F(multscreen, a_log_without_valid_contacts_shows_zero_counts_and_nothing_without_a_log) {
  run();  // no contacts: no window at all
  EXPECT_EQ(tm.keys.empty_polls(), 0u);
  add("JA1AAA", "14", "SSB", "13", "D");
  when_listed("\x03");
  run();
  EXPECT_NE(shown.find(testing::utf(u8"マルチ=0,  有効局=0")), std::string::npos) << shown;
}

TEST_F(multscreen, help_shows_page_twelve_and_the_list_goes_on) {
  add("JA1AAA", "14", "SSB", "13");
  std::vector<int> pages;
  k.t.win.showhelp = [&](int page) {
    pages.push_back(page);
    tm.keys.push("\x1b");
  };
  when_listed("\x1cH");
  run();
  EXPECT_EQ(pages, std::vector<int>{12});
}

}  // namespace
}  // namespace kob
