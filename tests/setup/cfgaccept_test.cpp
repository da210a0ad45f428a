// Every registered contest written by the set-up program starts the logger on its own rules.
#include <gtest/gtest.h>

#include <cstdlib>

#include "logger/cfgsetup.h"
#include "entry/kobctx.h"
#include "setup/setupdata.h"
#include "setup/setupfixture.h"
#include "setup/setuptemplate.h"
#include "setup/setupwrite.h"
#include "support/exits.h"
#include "support/tempdir.h"
#include "support/text.h"
#include "term/sjtext.h"

namespace kob {
namespace {

// The definition's own setting lines, KEY= to value.
std::map<std::string, std::string> definition(const setupstream& s, const std::string& name) {
  std::map<std::string, std::string> out;
  bool in = false;
  for (const auto& l : s.lines) {
    if (!l.empty() && l[0] == '#') in = l.rfind(contest_tag, 0) == 0 && setupdata_name(l) == name;
    else if (in && l.size() >= 4 && l[3] == '=') {
      std::string w = l.substr(0, l.find(' '));
      out[w.substr(0, 4)] = w.substr(4);
    }
  }
  return out;
}

std::string digits(const std::array<int8_t, cfg_pointslots>& p, size_t n) {
  std::string s;
  for (size_t i = 1; i <= n; ++i) s += static_cast<char>('0' + p[i]);
  return s;
}

TEST(cfgaccept, every_registered_contest_starts_the_logger_with_its_keys) {
  setupstream defs = testing::shipped_stream();
  auto names = contest_names(defs);
  ASSERT_EQ(names.size(), 57u);
  for (const auto& name : names) {
    SCOPED_TRACE(testing::show(name));
    testing::tempdir dir;
    setuptemplate tpl = setup_template("2003-01-04");
    for (const char* key : {"HLT=KOB_LOG.TXT", "JAL=JARL_LOG.TXT", "JAC=CALL_CHK.TXT", "JAM=MULT_CHK.TXT"})
      setup_set(tpl, std::string(key).substr(0, 4) + dir.path + (key + 4));
    std::string comments, echo;
    ASSERT_TRUE(contest_load(defs, name, tpl, comments, echo));
    setup_closelists(tpl);
    testing::testkob t;
    setupwritten w = setup_write(t.tm.env, dir.path + "KOB.CFG", tpl, comments, {cnvsource::from::contest, name}, defs);
    ASSERT_EQ(w.status, 0);
    EXPECT_TRUE(w.notices.empty());

    t.tm.env.vars["KOB_DIR"] = dir.path;
    std::string prog = dir.path + "kob";
    t.k.progpath = prog;
    char* argv[] = {prog.data()};
    try {
      cfg_setup(t.k, 1, argv, t.k.pages);
    } catch (const testing::exited&) {
      ADD_FAILURE() << "the logger stopped: " << testing::show(t.k.way.message);
      continue;
    }
    auto want = definition(defs, name);
    const cfgdata& c = t.k.cfg;
    EXPECT_EQ(c.cst, sj_head(want["CST="], 35));
    EXPECT_EQ(c.ken, want["KEN="]);
    EXPECT_EQ(c.mmd, std::atoi(want["MMD="].c_str()));
    EXPECT_EQ(c.cwf, std::atoi(want["CWF="].c_str()));
    EXPECT_EQ(c.ccc, std::atoi(want["CCC="].c_str()));
    EXPECT_EQ(c.cno, std::atoi(want["CNO="].c_str()));
    if (want.count("MLN=")) {
      EXPECT_EQ(c.mln, std::atoi(want["MLN="].c_str()));
    }
    if (want.count("JCC=")) {
      EXPECT_EQ(c.jcc, std::atoi(want["JCC="].c_str()));
    }
    if (want.count("CWP=")) {
      EXPECT_EQ(digits(c.cwp, want["CWP="].size()), want["CWP="]);
    }
    if (want.count("AMP=")) {
      EXPECT_EQ(digits(c.amp, want["AMP="].size()), want["AMP="]);
    }
    if (want.count("CWB=")) {
      EXPECT_EQ(digits(c.cwb, want["CWB="].size()), want["CWB="]);
    }
    EXPECT_EQ(c.hlt, dir.path + "KOB_LOG.TXT");
    // A table comes after CNV=STRT: every row but the column titles is an entry.
    bool strt = want["CNV="] == "STRT";
    EXPECT_EQ(c.cnv, strt);
    if (strt) {
      EXPECT_EQ(c.cnvtab.count, static_cast<int>(convtable_lines(defs, name).size()) - 1);
    }
  }
}

}  // namespace
}  // namespace kob
