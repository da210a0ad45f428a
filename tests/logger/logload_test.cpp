// The start-up step that loads the log: its loading line with the count.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "logger/startup.h"
#include "logstore/logfixture.h"
#include "logstore/logline.h"
#include "support/deadline.h"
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

TEST_F(logloadfixture, load_of_a_missing_log_counts_zero_and_creates_nothing) {
  logload(k);
  EXPECT_EQ(k.log.logcount, 0);
  EXPECT_NE(tm.row(0).find(utf(u8"ログ読込中。 (0)")), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(k.cfg.hlt));
}

TEST_F(logloadfixture, a_log_that_cannot_be_written_stops_the_start) {
  struct row {
    const char* name;
    std::function<void()> make;
  };
  const std::string name = k.cfg.hlt;
  bool readonly = false;
  const row rows[] = {
      {"its directory is missing", [&] { k.cfg.hlt = dir + "/NODIR/L.TXT"; }},
      {"a FIFO", [&] { ASSERT_EQ(::mkfifo(name.c_str(), 0600), 0); }},
      {"a directory", [&] { std::filesystem::create_directory(name); }},
      {"a read-only file", [&] {
         writefile(diskline("JA1ABC"));
         ::chmod(name.c_str(), 0444);
         ::chmod(dir.c_str(), 0755);
         readonly = true;
       }},
  };
  for (const row& rw : rows) {
    SCOPED_TRACE(rw.name);
    std::filesystem::remove_all(name);
    k.cfg.hlt = name;
    readonly = false;
    rw.make();
    auto status = testing::in_child([&] {
      // Root writes a read-only file all the same: the child gives up root first.
      if (readonly && ::geteuid() == 0 && ::setuid(65534) != 0) return 3;
      try {
        logload(k);
      } catch (const testing::exited&) {
        return testing::show(k.way.message) == utf(u8"ＫＯＢログオープン失敗 (kobinput)") ? 0 : 2;
      }
      return 1;
    }, 5000);
    ASSERT_TRUE(status.has_value()) << "the start waited";
    EXPECT_EQ(*status, 0);
  }
}

}  // namespace
}  // namespace kob
