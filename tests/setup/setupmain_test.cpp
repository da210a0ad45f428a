// kobsetup's whole run on the test machine: the list of "/H", the KOBSETUP.DAT question, the
// previous KOB.CFG, a run to its end and one stopped by CTRL+C.
#include "setup/setupmain.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "setup/setupfixture.h"
#include "support/text.h"

namespace kob {
namespace {

using testing::setupworld;

struct mainworld : setupworld {
  std::string prog;
  mainworld() {
    tm.env.vars["KOB_DIR"] = dir.path;
    prog = dir.path + "kobsetup";
  }
  // Runs main with the words after the program name; the end status.
  int main(std::vector<std::string> keys, std::vector<std::string> words = {},
           std::function<void()> each_wait = nullptr) {
    std::vector<std::string> all{prog};
    all.insert(all.end(), words.begin(), words.end());
    std::vector<char*> argv;
    for (auto& w : all) argv.push_back(w.data());
    int status = -1;
    int run = this->run(std::move(keys), [&] { status = setup_main(s, static_cast<int>(argv.size()), argv.data()); },
                        std::move(each_wait));
    return run >= 0 ? run : status;
  }
};

const std::string dat = "<<KOB Setup Data Revision:04/02/10>>\r\n#ContestDat 新コンテスト\r\nMMD=4\r\n#End\r\n";

TEST(setupmain, the_list_of_h_with_and_without_kobsetup_dat) {
  struct row {
    const char* name;
    std::string datfile;  // empty: none
    std::vector<std::string> keys;
    std::string question;  // on the screen while it waits
    bool listed;
  };
  const row rows[] = {
      {"KOBSETUP.DAT chosen", dat, {"y"}, "KOBSETUP.DAT(04/02/10)を設定ﾌｧｲﾙとして利用しますか？", true},
      {"KOBSETUP.DAT refused", dat, {"n"}, "KOBSETUP.DAT(04/02/10)を設定ﾌｧｲﾙとして利用しますか？", false},
      {"an old edition", "#ContestDat 新コンテスト\r\n#End\r\n", {"y"}, "KOBSETUP.DAT(旧ﾊﾞｰｼﾞｮﾝ)を設定ﾌｧｲﾙとして利用しますか？", true},
      {"no KOBSETUP.DAT", "", {}, "", false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    mainworld w;
    if (!r.datfile.empty()) w.dir.write("KOBSETUP.DAT", r.datfile);
    std::string screen;
    EXPECT_EQ(w.main(r.keys, {"/h"}, [&] { screen = w.tm.rows(0, 24); }), 0);
    if (!r.question.empty()) {
      EXPECT_NE(screen.find(testing::show(r.question)), std::string::npos) << screen;
    }
    std::string names = "\x1b[32m\n\n登録コンテスト名一覧\x1b[m\n";
    if (r.listed) names += "新コンテスト\n";
    EXPECT_EQ(w.way.message, names + "\x1b[32m\n\n登録変換テーブル名一覧\x1b[m\n");
  }
}

// Every key of a run with the defaults: three notices, KOBSETUP.DAT taken, USER, the contest
// list, CRT, CW, the summary and the last box. kob must stand beside kobsetup.
std::vector<std::string> whole_run(const std::string& contest) {
  std::vector<std::string> k{" ", " ", " ", "y", "\r", "\r"};
  for (int i = 0; i < 11; ++i) k.push_back("\x1b");  // five user lists, six HAMLOG files
  for (int i = 0; i < 6; ++i) k.push_back("\r");     // CAL LIN FRQ MOD QSL RMK
  k.push_back(contest);
  k.push_back("\r");  // CST
  k.push_back("\r");  // HIN
  k.push_back("\r");  // colours
  k.push_back("\r");  // CW: none
  k.push_back(" ");   // the summary
  k.push_back("\r");  // the last box
  return k;
}

TEST(setupmain, a_whole_run_writes_kob_cfg) {
  mainworld w;
  w.dir.write("kob", "");
  w.dir.write("KOBSETUP.DAT", dat);
  EXPECT_EQ(w.main(whole_run("1")), 0);
  std::string cfg = w.dir.read("KOB.CFG");
  EXPECT_NE(cfg.find("\r\nMMD=4\r\n"), std::string::npos);
  EXPECT_NE(cfg.find("\r\nHLT=" + w.dir.path + "KOB_LOG.TXT\r\n"), std::string::npos);
  EXPECT_EQ(w.way.message, w.dir.path + "KOB.CFG を作成しました。");
}

TEST(setupmain, ctrl_c_in_a_question_writes_nothing) {
  mainworld w;
  w.dir.write("kob", "");
  w.dir.write("KOB.CFG", "TTP=3\r\n");
  // No arguments and a KOB.CFG: it is offered first (N), then CTRL+C at the first question.
  EXPECT_EQ(w.main({" ", " ", " ", "n", "\x03"}), 0);
  EXPECT_EQ(w.dir.read("KOB.CFG"), "TTP=3\r\n");
  EXPECT_FALSE(std::filesystem::exists(w.dir.path + "KOB.CFG$"));
}

TEST(setupmain, without_kob_beside_it_the_run_stops) {
  mainworld w;
  EXPECT_EQ(w.main({" ", " ", " "}), 1);
  EXPECT_EQ(w.way.message, w.dir.path + "kob が見つかりません");
  // "/" at the first notice skips the other notices and the check.
  mainworld quiet;
  quiet.dir.write("kob", "");
  quiet.dir.write("KOBSETUP.DAT", dat);
  std::vector<std::string> keys = whole_run("0");
  keys.erase(keys.begin(), keys.begin() + 3);
  keys.insert(keys.begin(), "/");
  // その他 asks ten contest questions after the list instead of two.
  keys.insert(keys.begin() + 22, 8, "\r");
  EXPECT_EQ(quiet.main(keys), 0);
}

TEST(setupmain, the_previous_kob_cfg_is_the_starting_point) {
  mainworld w;
  w.dir.write("kob", "");
  w.dir.write("KOB.CFG", "CAL=JA1ZZZ\r\nRSX=-1\r\n");
  w.dir.write("KOBSETUP.DAT", dat);
  std::vector<std::string> keys = whole_run("1");
  keys.insert(keys.begin() + 4, "y");
  EXPECT_EQ(w.main(keys), 0);
  EXPECT_NE(w.dir.read("KOB.CFG").find("\r\nCAL=JA1ZZZ\r\n"), std::string::npos);
}

}  // namespace
}  // namespace kob
