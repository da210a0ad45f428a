// Start-up on the test machine in virtual time: loading lines, notes, the frame, the clock, the way out.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "logger/startup.h"
#include "platform/testing/fakechild.h"
#include "support/exits.h"
#include "support/text.h"
#include "term/fep.h"

namespace kob {
namespace {

namespace fs = std::filesystem;

struct startupfixture : ::testing::Test {
  fakechild child;
  testing::testkob t;
  kobctx& k = t.k;
  fs::path dir;
  termcaps caps{16777216, true, true};

  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("kob_startup_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
    t.tm.env.vars["KOB_DIR"] = dir.string();
    // Without HLT= the log is KOB_LOG.TXT of the current directory: the test's own, so that the
    // start-up's trial of the log never meets that of a test running beside it.
    was = fs::current_path();
    fs::current_path(dir);
  }
  void TearDown() override {
    fs::current_path(was);
    fs::remove_all(dir);
  }
  fs::path was;

  void write_cfg(const std::string& sjis_text) {
    std::ofstream(dir / "KOB.CFG", std::ios::binary) << sjis_text;
  }
  // Records the console rows whenever the program waits for a key, so screens that pass can be seen.
  std::vector<std::string> seen;
  void watch() {
    t.tm.disp.on_refresh = [this] {
      std::string s = t.tm.rows(0, 24);
      if (seen.empty() || seen.back() != s) seen.push_back(s);
    };
  }
  bool saw(const std::string& utf8) {
    for (auto& s : seen)
      if (s.find(utf8) != std::string::npos) return true;
    return false;
  }
  // The station has no HAMLOG files, code table nor user list: the start stops on their failed
  // loading lines, and a key typed on each empty wait answers that prompt.
  void start(std::vector<std::string> args = {"kob"}) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    t.tm.keys.on_empty = [this] { t.tm.keys.push(" "); };
    kob_startup(k, child, static_cast<int>(argv.size()), argv.data(), caps);
    t.tm.keys.on_empty = nullptr;
  }
};

TEST_F(startupfixture, the_opening_screen_shows_the_loading_lines_and_notes_then_the_frame) {
  write_cfg(";ＪＡ１ＺＺＺ デモ\r\n;second note\r\n[USER-SET]\r\nHIN=10M\r\n");
  watch();
  t.tm.keys.push(" ");  // the key that ends the opening screen's wait
  start();
  EXPECT_TRUE(saw(testing::utf(u8"初期設定ファイル=")));
  EXPECT_TRUE(saw(testing::utf(u8"ＪＡ１ＺＺＺ デモ")));
  EXPECT_TRUE(saw("second note"));
  EXPECT_TRUE(saw(testing::utf(u8"何かキーを押してください。")));
  // The frame: the column titles below the entry status row (NOP=7) and the key line on row 25.
  EXPECT_EQ(t.tm.row(7).substr(0, 12), " Call       ");
  EXPECT_EQ(t.tm.row(24).substr(0, 8), "1Call j ");
  EXPECT_TRUE(t.tm.m.gr.shown());
  EXPECT_EQ(t.tm.m.gr.shown_dot(320, 2 * 16 + 8), 8);  // background 1 inside the frame
  EXPECT_EQ(t.tm.m.gr.shown_dot(1, 2 * 16 + 8), 3);    // the frame colour at the edge
  EXPECT_EQ(t.tm.m.gr.shown_dot(320, 6 * 16 + 8), 2);  // the entry status row
}

// Each loading line is on the terminal while the step after it runs: a frame shows it as the last
// line written, before the result of its step comes.
TEST_F(startupfixture, every_loading_line_reaches_the_terminal_as_it_is_written) {
  write_cfg("[USER-SET]\r\nHIN=10M\r\nUZ1=KOBUSER.TXT\r\n");
  watch();
  start({"kob", "/NGC", (dir / "EXTRA.CFG").string()});
  for (const char8_t* line : {u8"EXTRA.CFG 読込中。", u8"HLT=KOB_LOG.TXT ＫＯＢ ログ読込中。", u8"HAN=CALL.NDX 読込中。",
                              u8"FHN=FHED.NDX 読込中。", u8"CDN=CODE.NDX 読込中。", u8"UZT=KOBUSER.TXT 読込中。",
                              u8"KOB.RES 読込中。"}) {
    SCOPED_TRACE(testing::show(testing::utf(line)));
    bool last = false;
    for (const std::string& s : seen) {
      std::string rows = s.substr(0, s.find_last_not_of(" \n") + 1);
      last = last || rows.ends_with(testing::utf(line));
    }
    EXPECT_TRUE(last);
  }
}

// A failed loading line holds the start on the lines with a prompt until a key, however long;
// then the opening screen comes.
TEST_F(startupfixture, a_failed_loading_line_stops_the_start_until_a_key) {
  write_cfg("[USER-SET]\r\nHIN=10M\r\n");
  std::string missing = (dir / "CONTEST.CFG").string();
  std::vector<std::string> args{"kob", "/NGC", missing};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  const std::string prompt = testing::utf(u8"使えない機能があります。上の行を確かめてからキーを押してください。");
  uint64_t prompted = 0;
  t.tm.keys.push(" ");  // typed ahead during the loading: it does not pass the prompt
  t.tm.keys.on_empty = [&] {
    std::string shown = t.tm.rows(0, 24);
    if (shown.find(prompt) != std::string::npos) {
      if (prompted == 0) prompted = t.tm.clk.monotonic_ms();
      if (t.tm.clk.monotonic_ms() - prompted > 3600 * 1000) {
        EXPECT_NE(shown.find(testing::utf(u8"CONTEST.CFG 読込中。")), std::string::npos);
        EXPECT_NE(shown.find(testing::utf(u8"    初期設定ファィル読込失敗。")), std::string::npos);
        EXPECT_NE(shown.find(testing::utf(u8"    読込失敗。ハムログのデータを検索出来ません。(open)")), std::string::npos);
        EXPECT_FALSE(t.tm.m.gr.shown());
        t.tm.keys.push(" ");
      }
    } else if (shown.find(testing::utf(u8"何かキーを押してください。")) != std::string::npos) {
      t.tm.keys.push(" ");
    }
  };
  kob_startup(k, child, static_cast<int>(argv.size()), argv.data(), caps);
  EXPECT_NE(prompted, 0u);
  EXPECT_GT(t.tm.clk.monotonic_ms() - prompted, 3600u * 1000);
  EXPECT_EQ(t.tm.row(24).substr(0, 8), "1Call j ");
}

TEST_F(startupfixture, the_clock_line_runs_a_second_later) {
  t.tm.keys.push(" ");
  start();
  std::string first = t.tm.row(0).substr(4, 19);
  // STOP, then choice 2 of the exit question: end without saving.
  bool stopped = false;
  t.tm.keys.on_empty = [&] {
    if (!stopped && t.tm.clk.monotonic_ms() > 62000) {
      stopped = true;
      t.tm.keys.push("\x03" "2");
    }
  };
  int status = kob_run(k);
  EXPECT_EQ(status, 0);
  std::string later = t.tm.row(0).substr(4, 19);
  EXPECT_NE(first, later);
  EXPECT_EQ(later.substr(0, 10), " 26/12/20 ");
}

TEST_F(startupfixture, a_layout_error_ends_before_anything_is_drawn) {
  write_cfg("TTP=1\r\nNOP=1\r\n");
  try {
    start({"kob", "/NGC"});
    FAIL() << "start-up went on";
  } catch (const testing::exited& e) {
    EXPECT_EQ(e.status, 1);
  }
  EXPECT_EQ(k.way.message, "NOP=,EXP= が異常です");
  exitpath(k);
  EXPECT_EQ(t.tm.row(0), testing::utf(u8"NOP=,EXP= が異常です") + std::string(80 - 20, ' '));
}

TEST_F(startupfixture, the_environment_check_fails_on_a_terminal_of_too_few_colours) {
  // No colours at all stop at the first step; the eight dark colours cannot show the palette's
  // sixteen (a sixteen-colour terminal, as the Linux console, passes).
  caps.colours = 0;
  try {
    start();
    FAIL() << "start-up went on";
  } catch (const testing::exited& e) {
    EXPECT_EQ(e.status, 1);
  }
  EXPECT_NE(k.way.message.find("ERR"), std::string::npos);
  EXPECT_NE(testing::show(k.way.message).find(testing::utf(u8"８色デジタルモード")), std::string::npos);
}

TEST_F(startupfixture, the_environment_check_fails_on_an_eight_colour_terminal) {
  caps.colours = 8;
  try {
    start();
    FAIL() << "start-up went on";
  } catch (const testing::exited& e) {
    EXPECT_EQ(e.status, 1);
  }
  EXPECT_NE(testing::show(k.way.message).find(testing::utf(u8"拡張ＧＶＲａｍ")), std::string::npos);
}

TEST_F(startupfixture, ngc_skips_the_check_only_in_capitals_and_first) {
  struct row {
    std::vector<std::string> args;
    bool checked;
  } rows[] = {
      {{"kob", "/NGC"}, false},
      {{"kob", "/NGCX"}, false},
      {{"kob", "/ngc"}, true},
      {{"kob", "A.CFG", "/NGC"}, true},
  };
  for (auto& r : rows) {
    SCOPED_TRACE(r.args[1]);
    testing::testkob fresh;
    fresh.tm.env.vars["KOB_DIR"] = dir.string();
    std::vector<char*> argv;
    for (auto& a : r.args) argv.push_back(a.data());
    termcaps eight{8, true, true};
    bool ended = false;
    fresh.tm.keys.on_empty = [&fresh] { fresh.tm.keys.push(" "); };
    try {
      kob_startup(fresh.k, child, static_cast<int>(argv.size()), argv.data(), eight);
    } catch (const testing::exited&) {
      ended = true;
    }
    EXPECT_EQ(ended, r.checked);
  }
}

TEST_F(startupfixture, the_exit_path_restores_the_console_and_prints_the_message) {
  t.tm.keys.push(" ");
  start();
  k.way.message = "bye";
  exitpath(k);
  EXPECT_FALSE(t.tm.m.con.cursor_hidden());
  EXPECT_FALSE(t.tm.m.con.keyline_hidden());
  EXPECT_EQ(t.tm.row(0).substr(0, 3), "bye");
  EXPECT_EQ(t.tm.m.gr.shown_dot(320, 40), 0);
  EXPECT_FALSE(k.frame.hooks);
  EXPECT_EQ(k.t.hooks.idle, nullptr);
}

TEST_F(startupfixture, the_input_method_found_at_start_is_put_back_by_the_exit_path) {
  t.tm.keys.push(" ");
  start();
  EXPECT_TRUE(k.t.fep.opened);
  fep_on(k.t);  // a field of Japanese text was being edited when the run ended
  exitpath(k);
  EXPECT_FALSE(k.t.fep.on);
  EXPECT_FALSE(k.t.fep.opened);
}

TEST_F(startupfixture, the_exit_path_runs_once) {
  t.tm.keys.push(" ");
  start();
  k.way.message = "first";
  exitpath(k);
  k.way.message = "second";
  exitpath(k);
  EXPECT_EQ(t.tm.row(0).substr(0, 5), "first");
}

}  // namespace
}  // namespace kob
