// The log area filled from the log file, its failures, and the exit question on STOP.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "entry/logarea.h"
#include "entryfixture.h"
#include "support/deadline.h"
#include "term/choice.h"
#include "frame/mousehook.h"
#include "term/sjtext.h"

namespace kob {
namespace {

using namespace testing;

TEST(entry_logarea, tyokuzendsp_shows_the_last_records_oldest_at_the_top) {
  struct row {
    int records;
    int first;  // the record on the top row of the log area, 0 for a blank row there
  } rows[] = {{0, 0}, {3, 1}, {5, 1}, {7, 3}};
  for (const row& rw : rows) {
    SCOPED_TRACE(rw.records);
    entryworld w;
    std::string log;
    for (int i = 1; i <= rw.records; ++i) log += logline("JA" + std::to_string(i) + "ABC");
    w.configure("", log);
    tyokuzendsp(w.k);
    const cfgdata& c = w.k.cfg;
    ASSERT_EQ(c.exp, 5);
    EXPECT_EQ(w.k.log.logcount, rw.records);
    std::string top = w.tm.row(c.logtop - 1);
    if (rw.first == 0) {
      EXPECT_EQ(top, std::string(80, ' '));
    } else {
      EXPECT_EQ(top.substr(0, 12), "    " + std::to_string(rw.first) + " JA" + std::to_string(rw.first) + "ABC");
    }
    if (rw.records > 0) {
      EXPECT_EQ(w.tm.row(c.logtop - 1 + std::min(rw.records, 5) - 1).substr(5, 7),
                " " + ("JA" + std::to_string(rw.records) + "ABC"));
    }
  }
}

TEST(entry_logarea, a_record_of_the_count_that_cannot_be_read_stops_the_program) {
  entryworld w;
  w.configure("", logline("JA1ABC") + logline("JA2ABC"));
  w.dir.write("KOB_LOG.TXT", logline("JA1ABC") + "\x1a" + std::string(201, ' '));
  try {
    tyokuzendsp(w.k);
    FAIL() << "went on";
  } catch (const exited& e) {
    EXPECT_EQ(e.status, 1);
  }
  EXPECT_EQ(show(w.k.way.message), utf(u8"ログ読込みエラー"));
}

// The count stays the log store's: the next commit is still numbered after the records it read.
TEST(entry_logarea, a_missing_log_or_a_fifo_in_its_place_leaves_the_area_empty) {
  for (bool fifo : {false, true}) {
    SCOPED_TRACE(fifo ? "a FIFO" : "missing");
    entryworld w;
    w.configure("", logline("JA1ABC"));
    std::string log = w.dir.path + "KOB_LOG.TXT";
    std::filesystem::remove(log);
    if (fifo) {
      ASSERT_EQ(::mkfifo(log.c_str(), 0600), 0);
    }
    // In a child with a deadline: an open that waited for a writer would never end.
    auto status = in_child([&] {
      tyokuzendsp(w.k);
      return w.tm.row(w.k.cfg.logtop - 1) == std::string(80, ' ') ? w.k.log.logcount : -1;
    }, 5000);
    ASSERT_TRUE(status.has_value()) << "the log area waited";
    EXPECT_EQ(*status, 1);
  }
}

TEST(entry_exit, stop_asks_and_each_choice_does_its_part) {
  struct row {
    const char* name;
    std::vector<std::string> keys;  // answers; the fixture then stops with choice 2
    int resume;
    int asked;  // how many times the question was shown
  } rows[] = {
      {"1 saves and ends", {"1"}, 1, 1},
      {"2 ends without saving", {"2"}, 0, 1},
      {"3 goes on editing", {"3", keys::stop, "2"}, 0, 2},
      {"ESC goes on editing", {keys::esc, keys::stop, "2"}, 0, 2},
  };
  for (const row& rw : rows) {
    SCOPED_TRACE(rw.name);
    entryworld w;
    w.configure();
    int asked = 0;
    std::vector<std::string> box;
    auto look = [&] {
      int top = w.k.t.win.choicerow - 2;
      if (w.cells(15, top, 50).find(utf(u8"ＫＯＢ を終了します")) != std::string::npos) ++asked;
      if (box.empty())
        for (int r = top + 1; r <= top + 3; ++r) box.push_back(w.cells(15, r, 50));
    };
    w.steps.push_back({keys::stop});
    for (const std::string& key : rw.keys) w.steps.push_back({key, 0, key == keys::stop ? std::function<void()>() : look});
    w.steps.push_back({"", 0, [&] { ADD_FAILURE() << "the loop went on"; }});
    w.run();
    EXPECT_EQ(w.k.frame.resume, rw.resume);
    EXPECT_EQ(asked, rw.asked);
    ASSERT_EQ(box.size(), 3u);
    EXPECT_EQ(rtrimmed(box[0]), utf(u8"  1  レジュームデータを保存してから終了します。"));
    EXPECT_EQ(rtrimmed(box[1]), utf(u8"  2        ﾉﾉ          保存せずに終了します。"));
    EXPECT_EQ(rtrimmed(box[2]), utf(u8"  3  終了を中止します。"));
  }
}

// The question as a terminal answers it: arrows and RETURN through the key decoder.
TEST(entry_exit, the_bar_of_the_stop_question_moves_with_terminal_arrows) {
  struct row {
    const char* name;
    std::string bytes;
    int asked;  // 2: the loop went on and the fixture's STOP asked again
  } rows[] = {
      {"xterm down down return goes on editing", "\e[B\e[B\r", 2},
      {"SS3 arrows", "\eOB\eOB\r", 2},
      {"kitty arrows and return", "\e[1;1:1B\e[1;1:3B\e[1;1:1B\e[13u", 2},
      {"down up down down return", "\e[B\e[A\e[B\e[B\r", 2},
      {"down return ends without saving", "\e[B\r", 1},
  };
  for (const row& rw : rows) {
    SCOPED_TRACE(rw.name);
    entryworld w;
    w.configure();
    int asked = 0;
    std::string message;
    auto look = [&] {
      int top = w.k.t.win.choicerow - 2;
      if (w.cells(15, top, 50).find(utf(u8"ＫＯＢ を終了します")) != std::string::npos) ++asked;
    };
    w.steps.push_back({keys::stop});
    w.steps.push_back(typed(rw.bytes, look));
    w.steps.push_back({keys::stop});
    w.steps.push_back({"2", 0, look});
    w.steps.push_back({"", 0, [&] { ADD_FAILURE() << "the loop went on"; }});
    w.run();
    EXPECT_EQ(w.k.frame.resume, 0);
    EXPECT_EQ(asked, rw.asked);
  }
}

}  // namespace
}  // namespace kob
