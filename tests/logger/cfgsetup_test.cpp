// The start-up sequence of configuration files, the derived layout and its fatal ends, the pages made.
#include <gtest/gtest.h>

#include <vector>

#include "cfg/cfgfixture.h"
#include "logger/cfgsetup.h"
#include "entry/kobctx.h"
#include "support/exits.h"
#include "term/sjtext.h"

namespace kob {
namespace {

using testing::exited;

struct setupworld {
  testing::testkob t;
  testing::tempdir dir;
  cfgdata& cfg = t.k.cfg;
  logrec& defaults = t.k.pages[kobctx::defaults_page];
  std::vector<std::string> words{"/opt/kob/bin/kob"};

  // Runs cfg_setup with the program directory KOB_DIR=dir and the extra arguments; the exit
  // status when it ended the run, else -1.
  int setup(std::vector<std::string> args = {}) {
    t.tm.env.vars["KOB_DIR"] = dir.path;
    for (auto& a : args) words.push_back(a);
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    t.k.progpath = words[0];
    try {
      cfg_setup(t.k, static_cast<int>(argv.size()), argv.data(), t.k.pages);
    } catch (const exited& e) {
      return e.status;
    }
    return -1;
  }
  std::string screen(int first, int last) const { return testing::screenrows(t.tm, first, last); }
};

struct setupfixture : ::testing::Test, setupworld {};

TEST_F(setupfixture, files_are_read_in_order_and_the_command_line_wins) {
  dir.write("KOB.CFG", "HIN=#13M\r\nTTP=2\r\nNOP=8\r\n");
  dir.write("KOBEMAIL.CFG", "Eop=JA1ZZZ\r\nTTP=3\r\n");
  dir.write("MY.CFG", "HIN=%TOKYO\r\n");
  dir.write("-x", "TTP=9\n");
  EXPECT_EQ(setup({"/NGC", "-x", "/NGC.CFG", dir.path + "MY.CFG"}), -1);
  EXPECT_EQ(cfg.ttp, 3);
  EXPECT_EQ(cfg.nop, 8);
  EXPECT_EQ(cfg.email[e_op], "JA1ZZZ");
  EXPECT_EQ(rtrimmed(defaults.get(f_sentno)), "%TOKYO");
  EXPECT_EQ(screen(0, 3), testing::utf(u8"初期設定ファイル=") + dir.path + testing::utf(u8"KOB.CFG 読込中。|初期設定ファイル=") +
                              dir.path + testing::utf(u8"KOBEMAIL.CFG 読込中。|初期設定ファイル=") + dir.path +
                              testing::utf(u8"MY.CFG 読込中。|"));
}

TEST_F(setupfixture, the_configuration_file_is_named_after_the_program) {
  struct namecase { const char* prog; const char* file; } cases[] = {
      {"/opt/kob/kob", "KOB.CFG"},
      {"/opt/kob/KOB.EXE", "KOB.CFG"},
      {"./kob2", "KOB2.CFG"},
      {"kob", "KOB.CFG"},
  };
  for (const namecase& c : cases) {
    SCOPED_TRACE(c.prog);
    setupworld f;
    f.words = {c.prog};
    f.setup();
    EXPECT_EQ(f.screen(0, 0), testing::utf(u8"初期設定ファイル=") + f.dir.path + c.file + testing::utf(u8" 読込中。"));
  }
}

TEST_F(setupfixture, a_lower_case_file_is_found_and_a_missing_one_skipped) {
  dir.write("kob.cfg", "TTP=2\n");
  EXPECT_EQ(setup({dir.path + "NONE.CFG"}), -1);
  EXPECT_EQ(cfg.ttp, 2);
  EXPECT_EQ(screen(1, 4), testing::utf(u8"初期設定ファイル=") + dir.path +
                              testing::utf(u8"KOBEMAIL.CFG 読込中。|    初期設定ファィル読込失敗。|初期設定ファイル=") +
                              dir.path + testing::utf(u8"NONE.CFG 読込中。|    初期設定ファィル読込失敗。"));
}

TEST_F(setupfixture, index_names_stand_beside_the_program_and_the_defaults_entry_is_blank) {
  dir.write("KOB.CFG", "UZ_=U1.TXT\nID_=MINE.IDX\nUZ_=U2.TXT\nMLN=11\n");
  setup();
  EXPECT_EQ(cfg.id[0], "MINE.IDX");
  EXPECT_EQ(cfg.id[1], dir.path + "KOB_UZ02.IDX");
  EXPECT_EQ(cfg.id[9], dir.path + "KOB_UZ10.IDX");
  const int widths[logfield_count] = {6, 3, 2, 2, 2, 2, 2, 3, 26, 3, 26, 4, 3, 6, 6, 12, 28, 1, 54, 1, 0};
  for (int f = 0; f < logfield_count; ++f) {
    SCOPED_TRACE(f);
    EXPECT_EQ(defaults.get(f), std::string(widths[f], ' '));
  }
}

TEST_F(setupfixture, pages_are_made_from_the_defaults_with_the_serial_marks) {
  dir.write("KOB.CFG", "MLN=11\nHIN=#13M\nMOD=CW\nHIR=599\n");
  setup();
  EXPECT_EQ(t.k.pages[0].get(f_sentno), "00113M     ");
  EXPECT_EQ(t.k.pages[1].get(f_sentno), "00013M     ");
  EXPECT_EQ(t.k.pages[11].get(f_sentno), "00013M     ");
  EXPECT_EQ(t.k.pages[11].get(f_mode), "CW ");
  EXPECT_EQ(t.k.pages[5].get(f_hisrst), "599");
  EXPECT_EQ(defaults.get(f_sentno), "#13M       ");
}

struct layoutcase {
  const char* name;
  const char* file;
  const char* message;  // null: the layout is possible
};

TEST_F(setupfixture, an_impossible_layout_ends_the_run_with_its_message) {
  const layoutcase cases[] = {
      {"NOP=1 with TTP=1", "NOP=1\nTTP=1\n", "NOP=,EXP= が異常です"},
      {"NOP=2 with TTP=1", "NOP=2\n", "NOP=,EXP= が異常です"},
      {"one log row", "NOP=3\nHAP=9\n", nullptr},
      {"worked-before area empty", "HAP=12\n", "HAP=,HCP= が異常です"},
      {"HAMLOG area empty", "UZP=16\n", "UZP=,HAP= が異常です"},
      {"terminal under the key line", "RSX=4\nUZP=25\n", "UZP=,CMP= が異常です"},
      {"terminal without rows", "RSX=4\nUZP=24\n", "CMP=,RSP= が異常です"},
      {"terminal not used", "UZP=25\n", nullptr},
      {"terminal rows", "RSX=11\nUZP=22\n", nullptr},
  };
  for (const layoutcase& c : cases) {
    SCOPED_TRACE(c.name);
    setupworld f;
    f.dir.write("KOB.CFG", c.file);
    int status = f.setup();
    EXPECT_EQ(status, c.message ? 1 : -1);
    EXPECT_EQ(f.t.k.way.message, c.message ? c.message : "") << testing::show(f.t.k.way.message);
  }
}

TEST_F(setupfixture, the_derived_layout_of_the_initial_rows) {
  setup();
  EXPECT_EQ(cfg.logtop, 2);
  EXPECT_EQ(cfg.exp, 5);
  EXPECT_EQ(cfg.formtop, 8);
  EXPECT_EQ(cfg.hcp, 12);
  EXPECT_EQ(cfg.hch, 4);
  EXPECT_EQ(cfg.hah, 8);
  EXPECT_EQ(cfg.codetop, 11);
  EXPECT_EQ(cfg.codeh, 8);
  EXPECT_EQ(cfg.listtop, 12);
  EXPECT_EQ(cfg.listh, 8);
  EXPECT_EQ(cfg.memorow, 13);
  EXPECT_EQ(cfg.rsp, 0) << "no CW terminal with RSX=-1";
  EXPECT_EQ(t.k.t.win.active_colour, 13);
  EXPECT_EQ(t.k.t.win.inactive_colour, 11);
  EXPECT_EQ(t.k.t.win.choicerow, 13);
}

TEST_F(setupfixture, small_windows_where_the_user_list_line_is_near) {
  struct rowcase { const char* file; int codeh, listh, memorow, rsp, rsh; } cases[] = {
      {"NOP=5\nHAP=12\nUZP=15\n", 7, 6, 11, 0, 0},
      {"NOP=5\nHAP=12\nUZP=17\n", 8, 8, 11, 0, 0},
      {"NOP=5\nHAP=12\nUZP=13\nRSX=0\n", 5, 4, 9, 14, 11},
  };
  for (const rowcase& c : cases) {
    SCOPED_TRACE(c.file);
    setupworld f;
    f.dir.write("KOB.CFG", c.file);
    ASSERT_EQ(f.setup(), -1) << testing::show(f.t.k.way.message);
    EXPECT_EQ(f.cfg.codeh, c.codeh);
    EXPECT_EQ(f.cfg.listh, c.listh);
    EXPECT_EQ(f.cfg.memorow, c.memorow);
    EXPECT_EQ(f.cfg.rsp, c.rsp);
    EXPECT_EQ(f.cfg.rsh, c.rsh);
  }
}

}  // namespace
}  // namespace kob

namespace kob {
namespace {

// A KOB.CFG passed around may aim the outputs anywhere: those outside the station's directory
// and the log's are named on the loading lines, those inside are not.
TEST_F(setupfixture, outputs_outside_the_station_and_the_log_are_named_on_the_loading_lines) {
  testing::tempdir away;
  dir.write("KOB.CFG", "HLT=logs/KOB_LOG.TXT\r\nJAL=" + away.path + "JARL.TXT\r\nJAC=logs/CALL.TXT\r\n"
                       "JAM=" + dir.path + "sub/../MULT.TXT\r\nRSF=..\\..\\.profile\r\nUZ1=U.TXT\r\nID1=" + away.path + "U.IDX\r\n");
  EXPECT_EQ(setup(), -1);
  std::string lines = screen(0, 12);
  EXPECT_NE(lines.find("JAL=" + away.path + "JARL.TXT"), std::string::npos) << lines;
  EXPECT_NE(lines.find(testing::utf(u8"RSF=..\\..\\.profile は局とログのディレクトリの外に書きます。")), std::string::npos)
      << lines;
  EXPECT_NE(lines.find("ID1=" + away.path + "U.IDX"), std::string::npos) << lines;
  for (const char* inside : {"HLT=", "JAC=", "JAM="}) EXPECT_EQ(lines.find(inside), std::string::npos) << inside;
}

}  // namespace
}  // namespace kob
