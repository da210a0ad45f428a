// The start-up step that loads the log: its loading line with the count.
#include <gtest/gtest.h>

#include <string>

#include "logger/startup.h"
#include "logstore/logfixture.h"
#include "logstore/logline.h"
#include "support/exits.h"
#include "support/text.h"

namespace kob {
namespace {

using testing::utf;

struct logloadfixture : ::testing::Test, testing::testkob, testing::logfiles {
  logloadfixture() : logfiles(k.cfg, k.log) {}
  std::string diskline(std::string_view call) {
    logrec r = qso(call, "7", "CW");
    return logrec_toline(r, k.cfg.mln).substr(0, 200) + "\r\n";
  }
};

TEST_F(logloadfixture, load_shows_the_loading_line_with_the_count) {
  k.cfg.lsz = 150;
  writefile(diskline("JA1ABC") + diskline("JA2ABC") + diskline("JA3ABC"));
  logload(k);
  EXPECT_EQ(k.log.logcount, 3);
  EXPECT_EQ(k.log.dupetable.size(), 151u);
  EXPECT_EQ(k.log.work.size(), 151u);
  std::string name = k.cfg.hlt;
  EXPECT_EQ(tm.row(0), utf(u8"HLT=") + name + utf(u8" ＫＯＢ ログ読込中。 (3)") +
                           std::string(80 - 4 - name.size() - 24, ' '));
  EXPECT_EQ(tm.attr(0, 0), attr_white);
  EXPECT_EQ(tm.attr(4, 0), attr_cyan);
  EXPECT_EQ(tm.attr(static_cast<int>(4 + name.size() + 1), 0), attr_white);
  int digit = static_cast<int>(4 + name.size() + 22);
  EXPECT_EQ(tm.m.scr.at(digit, 0).code, '3');
  EXPECT_EQ(tm.attr(digit, 0), 0xC1);
  EXPECT_EQ(tm.m.con.row(), 1);
}

TEST_F(logloadfixture, load_of_a_missing_log_counts_zero) {
  logload(k);
  EXPECT_EQ(k.log.logcount, 0);
  EXPECT_NE(tm.row(0).find(utf(u8"ログ読込中。 (0)")), std::string::npos);
}

}  // namespace
}  // namespace kob
