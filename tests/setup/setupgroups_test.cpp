// The question groups: which questions each choice asks, what they store, the old log's new name.
#include "setup/setupgroups.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "setup/setupfixture.h"
#include "setup/setupmain.h"
#include "setup/setupui.h"
#include "support/text.h"

namespace kob {
namespace {

using testing::setupworld;

setupstream two_contests() {
  return testing::stream_of({"#ContestDat A", "; RST + 市郡番号", "CWF=1", "CNO=-3", "MLN=12", "CCC=1", "MMD=6",
                             "JCC=1", "KEN=0", "CWP=0000000000111122", "AMP=0000000000111122", "CNV=STRT",
                             "#ContestDat B", "KEN=B12", "CNV=#", "#End"});
}

// RETURN for each question after the contest list: the script fails when more or fewer are asked.
std::vector<std::string> returns(const std::string& pick, int questions) {
  std::vector<std::string> keys{pick};
  keys.insert(keys.end(), static_cast<size_t>(questions), "\r");
  return keys;
}

TEST(setupgroups, the_contest_questions_each_choice_asks) {
  struct row {
    const char* name;
    int mode;                // setupbit::full or 0
    const char* fixed;       // a key fixed before the group, or ""
    std::string pick;        // the contest list's label
    int questions;           // after the list
    const char* mmd;         // MMD= afterwards
  };
  const row rows[] = {
      // A registered contest: its keys come from the definition; only CST= and HIN= are asked.
      {"registered", 0, "", "1", 2, "6"},
      // その他: MLN= CCC= MMD= JCC= KEN= CWP= AMP= NEN= CST= HIN=, but not CWF= or CNO=.
      {"その他", 0, "", "0", 10, "3"},
      // Full mode adds CWF= to その他, and CWF= CNO= and the rest to a registered contest.
      {"その他 in full mode", setupbit::full, "", "0", 11, "3"},
      {"registered in full mode", setupbit::full, "", "1", 12, "6"},
      // A key fixed by an earlier question is not asked again; a definition still loads it.
      {"その他 with MMD= fixed", 0, "MMD=4", "0", 9, "4"},
      {"registered with MMD= fixed", setupbit::full, "MMD=4", "1", 11, "6"},
      // A bonus rule asks both bonus tables.
      {"registered B12 in full mode", setupbit::full, "", "2", 14, "3"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    setupworld w;
    w.s.defs = two_contests();
    w.s.mode = r.mode;
    if (*r.fixed) setup_set(w.s.tpl, r.fixed);
    EXPECT_EQ(w.run(returns(r.pick, r.questions), [&] { setup_contest(w.s); }), -1);
    EXPECT_EQ(setup_value(w.s.tpl, "MMD="), r.mmd);
    EXPECT_EQ((w.s.mode & setupbit::other) != 0, r.pick == "0");
  }
}

TEST(setupgroups, a_registered_contest_brings_its_keys_comments_and_table) {
  setupworld w;
  w.s.defs = two_contests();
  w.run({"1", "\x19", "ALL JA", "\r", "\x19", "#13M", "\r"}, [&] { setup_contest(w.s); });
  EXPECT_EQ(setup_value(w.s.tpl, "MLN="), "12");
  EXPECT_EQ(setup_value(w.s.tpl, "CWP="), "0000000000111122");
  EXPECT_FALSE(setup_isfixed(w.s.tpl, "MLN="));
  EXPECT_EQ(setup_value(w.s.tpl, "CST="), "ALL_JA");
  EXPECT_EQ(setup_value(w.s.tpl, "HIN="), "#13M");
  EXPECT_EQ(w.s.comments, "  RST + 市郡番号\n");
  EXPECT_EQ(w.s.cnv.kind, cnvsource::from::contest);
  EXPECT_EQ(w.s.cnv.name, "A");
}

// A local contest: the station says which kind it is, and gets that kind's valid numbers.
TEST(setupgroups, a_contest_with_variants_asks_which_station_this_is) {
  struct row {
    const char* name;
    std::vector<std::string> keys;  // the contest list's label, the variant, then CST= and HIN=
    const char* mlt;
    const char* screen;  // words of the variant question
  } rows[] = {
      {"in the area", {"1", "\r", "\r", "\r"}, "PREF+JCC+JCG/06", "運用する局の区分を選択します"},
      {"outside by the cursor", {"1", "\x0a\r", "\r", "\r"}, "JCC+JCG/06", " 1: 県外局"},
      {"outside by its digit", {"1", "1", "\r", "\r"}, "JCC+JCG/06", " 0: 県内局"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    setupworld w;
    w.s.defs = testing::stream_of({"#ContestDat 宮城", "CST=オール宮城", "MMD=3", "MLG=1", "[VAR 県内局]",
                                   "MLT=PREF+JCC+JCG/06", "[VAR 県外局]", "MLT=JCC+JCG/06", "#End"});
    std::string seen;
    bool asked = false;
    EXPECT_EQ(w.run(r.keys, [&] { setup_contest(w.s); },
                    [&] {
                      std::string all;
                      for (int row = 0; row < 25; ++row) all += w.tm.row(row) + "\n";
                      if (!asked && all.find(testing::utf(u8"区分")) != std::string::npos) {
                        asked = true;
                        seen = all;
                      }
                    }),
              -1);
    EXPECT_TRUE(asked);
    EXPECT_NE(seen.find(testing::show(r.screen)), std::string::npos) << seen;
    EXPECT_EQ(setup_value(w.s.tpl, "MLT="), r.mlt);
    EXPECT_EQ(setup_value(w.s.tpl, "MLG="), "1");
  }
}

TEST(setupgroups, without_a_bonus_rule_the_bonus_tables_are_emptied) {
  setupworld w;
  setup_load(w.s.tpl, "CWB=2222");
  w.run(returns("0", 10), [&] { setup_contest(w.s); });
  EXPECT_EQ(setup_value(w.s.tpl, "CWB="), "");
  EXPECT_EQ(setup_value(w.s.tpl, "AMB="), "");
}

TEST(setupgroups, cw_questions_by_the_back_end) {
  struct row {
    const char* name;
    std::vector<std::string> keys;
    const char* rsx;
    const char* nop;
    const char* rss;
    const char* rsf;
  };
  const row rows[] = {
      {"no CW", {"\r"}, "-1", "", "&h03/&h03/mode_cwe/k/", ""},
      // The serial port at 4: two strings, the repeat, nine memories, the log; the CW screen rows.
      {"serial port", [] {
         std::vector<std::string> k(14, "\r");
         k[0] = "4";
         return k;
       }(), "4", "6", "&h03/&h03/mode_cwe/k/", "@KOB_CW.TXT"},
      {"printer-port keyer, no log", [] {
         std::vector<std::string> k(14, "\r");
         k[0] = "b";
         k[13] = "2";
         return k;
       }(), "11", "6", "&H15&H15", "#"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    setupworld w;
    w.run(r.keys, [&] { setup_cw(w.s); });
    EXPECT_EQ(setup_value(w.s.tpl, "RSX="), r.rsx);
    EXPECT_EQ(setup_value(w.s.tpl, "NOP="), r.nop);
    EXPECT_EQ(setup_value(w.s.tpl, "RSS="), r.rss);
    std::string rsf = r.rsf;
    if (!rsf.empty() && rsf[0] == '@') rsf = w.dir.path + rsf.substr(1);
    EXPECT_EQ(setup_value(w.s.tpl, "RSF="), rsf);
  }
}

TEST(setupgroups, the_old_logs_new_name) {
  struct row {
    const char* from;
    const char* to;
  };
  const row rows[] = {{"KOB_LOG.TXT", "KOB_LOG.001"}, {"KOB_LOG.001", "KOB_LOG.002"}, {"/a.b/LOG", "/a.b/LOG.001"},
                      {"C:\\LOG\\KOB.099", "C:\\LOG\\KOB.100"}, {"KOB.LOG.7", "KOB.LOG.008"}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.from);
    EXPECT_EQ(oldlog_name(r.from), r.to);
  }
}

TEST(setupgroups, a_new_log_moves_the_older_ones_up_first) {
  setupworld w;
  w.dir.write("KOB_LOG.TXT", "new");
  w.dir.write("KOB_LOG.001", "older");
  renamed r = oldlog_rename(w.tm.m.env, w.dir.path + "KOB_LOG.TXT");
  EXPECT_EQ(r.failed, "");
  ASSERT_EQ(r.moves.size(), 2u);
  EXPECT_EQ(r.moves[0].first, w.dir.path + "KOB_LOG.001");
  EXPECT_EQ(r.moves[0].second, w.dir.path + "KOB_LOG.002");
  EXPECT_EQ(r.moves[1].second, w.dir.path + "KOB_LOG.001");
  EXPECT_EQ(w.dir.read("KOB_LOG.002"), "older");
  EXPECT_EQ(w.dir.read("KOB_LOG.001"), "new");
  EXPECT_FALSE(std::filesystem::exists(w.dir.path + "KOB_LOG.TXT"));
}

TEST(setupgroups, command_line_files_give_settings_and_their_table) {
  setupworld w;
  std::string a = w.dir.write("A.CFG", "MMD=7 comment\r\nHIN=#13M\r\nCNV=STRT\r\nTTP=9\r\n002     1002\r\n");
  std::string b = w.dir.write("B.CFG", "KEN=B12\r\nCNV=STRTING\r\n001     1001\r\n");
  std::string prog = "kobsetup", fl = "/F";
  std::vector<char*> argv{prog.data(), a.data(), fl.data(), b.data()};
  EXPECT_EQ(w.run({}, [&] { setup_readfiles(w.s, 4, argv.data()); }), -1);
  EXPECT_EQ(setup_value(w.s.tpl, "MMD="), "7");
  EXPECT_EQ(setup_value(w.s.tpl, "TTP="), "");  // after CNV=STRT: a table row, never a setting
  EXPECT_EQ(setup_value(w.s.tpl, "KEN="), "B12");
  EXPECT_FALSE(setup_isfixed(w.s.tpl, "MMD="));
  EXPECT_TRUE(w.s.mode & setupbit::full);
  EXPECT_EQ(w.s.cnv.kind, cnvsource::from::file);
  EXPECT_EQ(w.s.cnv.name, b);  // the later file redefines the table

  setup_load(w.s.tpl, "CNV=STRT");
  ASSERT_EQ(setup_write(w.tm.m.env, w.dir.path + "KOB.CFG", w.s.tpl, "", w.s.cnv, w.s.defs).status, 0);
  std::string cfg = w.dir.read("KOB.CFG");
  EXPECT_EQ(cfg.substr(cfg.find("\r\nCNV=STRT\r\n") + 12), "001     1001\r\n");
}

TEST(setupgroups, the_previous_kob_cfgs_table_survives_its_rewriting) {
  // KOB.CFG is both the table's source and the file written: the work file beside it is written
  // in full before it takes the name, so the table is still there to be copied.
  setupworld w;
  std::string cfg = w.dir.write("KOB.CFG", "MMD=3\r\nCNV=STRT\r\n002     1002   八王子市\r\n");
  ASSERT_TRUE(setup_readfile(w.s, cfg));
  ASSERT_EQ(setup_write(w.tm.m.env, cfg, w.s.tpl, "", w.s.cnv, w.s.defs).status, 0);
  std::string after = w.dir.read("KOB.CFG");
  EXPECT_EQ(after.substr(after.find("\r\nCNV=STRT\r\n") + 12), "002     1002   八王子市\r\n");
}

TEST(setupgroups, a_command_line_file_that_cannot_be_opened) {
  for (bool quiet : {false, true}) {
    SCOPED_TRACE(quiet ? "quiet" : "not quiet");
    setupworld w;
    w.s.quiet = quiet;
    std::string prog = "kobsetup", missing = w.dir.path + "NONE.CFG";
    std::vector<char*> argv{prog.data(), missing.data()};
    EXPECT_EQ(w.run({}, [&] { setup_readfiles(w.s, 2, argv.data()); }), quiet ? -1 : 0);
    EXPECT_EQ(w.way.message, quiet ? "" : missing + " オープン失敗");
  }
}

TEST(setupgroups, the_summary_explains_the_contest_keys) {
  struct row {
    const char* ken;
    const char* line;
  };
  const row rows[] = {
      {"KEN=0", "\tﾎﾞｰﾅｽ得点は有りません。(CWB=,AMB=は無視されます)\n"},
      {"KEN=B12", "\tﾏﾙﾁ欄の先頭2文字が \x1b[36m12\x1b[m の場合、ﾎﾞｰﾅｽ得点となります。\n"},
      {"KEN=tokyo", "     \x1b[44mABCDEFGHIJKLMNOPQRSTUVWXYZ?\x1b[m\n"},
      {"KEN=jlrs", "\t1000点台ﾅﾝﾊﾞ 0-9 及びその他文字計 11 種類の各々のﾎﾟｲﾝﾄです。\n"},
      {"KEN=party", "\tQSOﾊﾟｰﾃｨ等得点を競わない場合の設定です。\n"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.ken);
    setuptemplate tpl = setup_template("d");
    setup_load(tpl, r.ken);
    setup_load(tpl, "CNO=-2");
    std::string text = summary_text(tpl);
    EXPECT_NE(text.find(r.line), std::string::npos) << testing::show(text);
    EXPECT_NE(text.find("\tｺﾝﾃｽﾄﾅﾝﾊﾞは、半角英字が入力可能です。(半角小文字=>半角大文字自動変換)\n"), std::string::npos);
    EXPECT_EQ(text.find("MLT="), std::string::npos);  // no list: nothing said of one
  }
  setuptemplate tpl = setup_template("d");
  for (const char* l : {"MLT=PREF+JCC+JCG", "SUF=PLMH", "MLG=1", "PRD=202607042100-202607051500"}) setup_load(tpl, l);
  std::string text = summary_text(tpl);
  EXPECT_NE(text.find("\x1b[36m MLT=PREF+JCC+JCG  SUF=PLMH\x1b[m\n\t有効なﾅﾝﾊﾞの一覧です (推定: 規約で確かめて下さい)。\n"),
            std::string::npos)
      << testing::show(text);
  EXPECT_NE(text.find("\x1b[36m PRD=202607042100-202607051500\x1b[m\n\tｺﾝﾃｽﾄ期間 (日本時間) です。\n"), std::string::npos);
}

}  // namespace
}  // namespace kob
