// KOB.CFG as written: CR LF lines, the comments after the header, the table after CNV=STRT, failures.
#include "setup/setupwrite.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>

#include "platform/testing/fakes.h"
#include "setup/setupdata.h"
#include "setup/setupfixture.h"
#include "setup/setuptemplate.h"
#include "support/tempdir.h"
#include "support/text.h"

namespace kob {
namespace {

struct writeworld {
  testing::tempdir dir;
  testing::testmachine tm;
  setuptemplate tpl = setup_template("2003-01-04");
  setupstream defs = testing::stream_of({"#ContestDat T", "; RST + 区市郡番号", "CNV=STRT", "#ConvDat T",
                                         " No.    JCC/G", "002     1002   八王子市", "***************", "#End"});
  std::string cfg() const { return dir.path + "KOB.CFG"; }
  // "/name" is a contest's table, "file:path" a file, "" none.
  setupwritten write(const std::string& source, std::string_view comments = "") {
    cnvsource src;
    if (source.rfind("file:", 0) == 0) src = {cnvsource::from::file, source.substr(5)};
    else if (!source.empty()) src = {cnvsource::from::contest, source.substr(1)};
    return setup_write(tm.m.env, cfg(), tpl, comments, src, defs);
  }
  // What follows the CNV= line of the written file.
  std::string after_cnv() const {
    std::string f = dir.read("KOB.CFG");
    size_t at = f.find("\r\nCNV=");
    return at == std::string::npos ? "(no CNV= line)" : f.substr(f.find("\r\n", at + 2) + 2);
  }
};

TEST(setupwrite, the_file_is_the_template_in_cr_lf_lines_with_the_comments_after_the_header) {
  writeworld w;
  setup_closelists(w.tpl);
  ASSERT_EQ(w.write("", " RST + 区市郡番号\n").status, 0);
  std::string f = w.dir.read("KOB.CFG");
  std::string expect;
  for (const auto& l : setup_cfglines(w.tpl, " RST + 区市郡番号\n")) expect += l + "\r\n";
  EXPECT_EQ(f, expect);
  EXPECT_NE(f.find("\r\n RST + 区市郡番号\r\n     \r\n"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(w.cfg() + "$"));  // the work file took the name
}

TEST(setupwrite, the_conversion_table_follows_cnv_strt) {
  struct row {
    const char* name;
    const char* cnv;
    std::string source;  // "@" stands for the command-line file below
    std::string table;
    std::vector<std::string> notices;
  };
  const std::string table = " No.    JCC/G\r\n002     1002   八王子市\r\n***************\r\n";
  writeworld probe;
  const row rows[] = {
      {"from the definitions", "CNV=STRT", "/T", table, {}},
      {"a contest without a table", "CNV=STRT", "/U", "", {}},
      {"from a command-line file", "CNV=STRT", "@", "101     100101 千代田区\r\nTTP=9\r\n", {}},
      {"a file that is gone", "CNV=STRT", "@gone", "", {"@gone オープン失敗"}},
      {"no table asked", "CNV=#", "/T", "", {}},
      {"no source", "CNV=STRT", "", "", {}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    writeworld w;
    std::string file = w.dir.write("OLD.CFG", "HIN=#\r\nCNV=STRTX\r\n101     100101 千代田区\r\nTTP=9\r\n");
    std::string source = r.source;
    std::vector<std::string> notices = r.notices;
    if (source == "@") source = "file:" + file;
    if (source == "@gone") {
      source = "file:" + w.dir.path + "GONE.CFG";
      notices = {w.dir.path + "GONE.CFG オープン失敗"};
    }
    setup_load(w.tpl, r.cnv);
    setupwritten got = w.write(source);
    EXPECT_EQ(got.status, 0);
    EXPECT_EQ(got.notices, notices);
    EXPECT_EQ(w.after_cnv(), r.table);
  }
}

TEST(setupwrite, failures_leave_the_previous_file_as_it_was) {
  writeworld w;
  w.dir.write("KOB.CFG", "TTP=3\r\n");
  // The disk is full: a file may grow by no byte, so every write of the work file fails.
  struct rlimit old {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  struct rlimit none = old;
  none.rlim_cur = 0;
  auto oldsig = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &none), 0);
  setupwritten full = w.write("");
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldsig);
  EXPECT_EQ(full.status, -2);
  EXPECT_EQ(full.notices, std::vector<std::string>{w.cfg() + " 書込失敗"});
  EXPECT_EQ(w.dir.read("KOB.CFG"), "TTP=3\r\n");

  setupwritten nodir = setup_write(w.tm.m.env, w.dir.path + "none/KOB.CFG", w.tpl, "", {}, w.defs);
  EXPECT_EQ(nodir.status, -1);
  EXPECT_EQ(nodir.notices, std::vector<std::string>{w.dir.path + "none/KOB.CFG オープン失敗"});
}

}  // namespace
}  // namespace kob
