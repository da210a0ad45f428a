// Every registered contest written by the set-up program starts the logger on its own rules.
#include <gtest/gtest.h>

#include <cstdlib>

#include "logger/cfgsetup.h"
#include "logstore/logfixture.h"
#include "output/tally.h"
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

// The edition distributed on its own beside kobsetup, as the build converts it.
std::string outside_path() { return std::string(KOB_BINARY_DIR) + "/" + std::string(setupdat_name); }
setupstream outside_stream() { return setupdata_read({outside_path(), 0, UINT64_MAX}); }

// Each definition of defs written by the set-up program and read by the logger: no stop, and
// every key of the definition in force.
void every_definition_starts_the_logger(const setupstream& defs) {
  for (const auto& name : contest_names(defs)) {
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

TEST(cfgaccept, every_registered_contest_starts_the_logger_with_its_keys) {
  setupstream defs = testing::shipped_stream();
  ASSERT_EQ(contest_names(defs).size(), 57u);
  every_definition_starts_the_logger(defs);
}

TEST(cfgaccept, every_contest_of_the_kobsetup_dat_beside_kobsetup_starts_the_logger) {
  setupstream defs = outside_stream();
  ASSERT_FALSE(defs.lines.empty()) << outside_path();
  EXPECT_EQ(setupdata_revision(outside_path()), "26/12/20");
  EXPECT_EQ(defs.lines.back(), "#End");
  auto names = contest_names(defs);
  EXPECT_EQ(names, (std::vector<std::string>{"６ｍ_AND_DOWN_ｺﾝﾃｽﾄ(2026)", "ＡＬＬ　ＪＡ１コンテスト(2022)",
                                             "ＡＬＬＪＡコンテスト(2025)", "フィールドデーコンテスト(2025)"}));
  // Each names the rule text it follows in its first comment, which KOB.CFG carries.
  for (const auto& name : names) {
    SCOPED_TRACE(testing::show(name));
    setuptemplate tpl = setup_template("2003-01-04");
    std::string comments, echo;
    ASSERT_TRUE(contest_load(defs, name, tpl, comments, echo));
    EXPECT_EQ(comments.rfind(" 規約: ", 0), 0u) << testing::show(comments);
  }
  every_definition_starts_the_logger(defs);
}

// The logger's configuration as kobsetup writes it for the contest; false when the logger stopped.
bool start_on(const setupstream& defs, const std::string& name, testing::testkob& t, testing::tempdir& dir) {
  setuptemplate tpl = setup_template("2003-01-04");
  std::string comments, echo;
  if (!contest_load(defs, name, tpl, comments, echo)) return false;
  setup_closelists(tpl);
  if (setup_write(t.tm.env, dir.path + "KOB.CFG", tpl, comments, {cnvsource::from::contest, name}, defs).status != 0)
    return false;
  t.tm.env.vars["KOB_DIR"] = dir.path;
  t.k.progpath = dir.path + "kob";
  char* argv[] = {t.k.progpath.data()};
  try {
    cfg_setup(t.k, 1, argv, t.k.pages);
  } catch (const testing::exited&) {
    return false;
  }
  return true;
}

TEST(cfgaccept, the_logger_scores_contacts_by_the_chosen_contests_rules) {
  struct qso {
    const char* freq;
    const char* mode;
    const char* rcvd;
    char points;
  };
  struct row {
    const char* contest;
    std::vector<qso> qsos;
    bool outside = false;  // from the KOBSETUP.DAT beside kobsetup
  };
  const row rows[] = {
      // 50 MHz and up only; 2400 MHz counts two; the power letter is no part of the multiplier.
      {"６ｍ_AND_DOWN_ｺﾝﾃｽﾄ('98改訂)", {{"50", "CW", "13M", '1'}, {"2400", "SSB", "1001H", '2'}, {"7", "CW", "13M", '0'}}},
      // 1.9 to 50 MHz without the WARC bands.
      {"ＡＬＬＪＡコンテスト('98改訂)", {{"7", "CW", "13M", '1'}, {"10", "CW", "13M", '0'}, {"144", "FM", "13M", '0'}}},
      // Chiba stations (multipliers beginning 12) bring the bonus table; a station outside Chiba
      // works only Chiba's, so a prefecture number is no valid exchange for it.
      {"オール千葉コンテスト（県外局）", {{"7", "CW", "1201", '2'}, {"7", "SSB", "13", '0'}}},
      // A number of three characters or more brings the bonus.
      {"東京コンテスト('01改訂)", {{"14", "CW", "101", '2'}, {"14", "SSB", "13", '1'}}},
      // Points by the thousands of the number.
      {"ＪＬＲＳﾊﾟｰﾃｨ(OM)", {{"7", "SSB", "1234", '3'}, {"7", "SSB", "123", '1'}}},
      // Today's rules: phone on 1.9 MHz counts, 3.8 MHz is no contest band.
      {"ＡＬＬＪＡコンテスト(2025)", {{"1.9", "SSB", "13M", '1'}, {"3.8", "CW", "13M", '0'}, {"50", "CW", "13M", '1'}}, true},
      // HF and 50 MHz only.
      {"ＡＬＬ　ＪＡ１コンテスト(2022)", {{"7", "CW", "1002M", '1'}, {"144", "FM", "13M", '0'}}, true},
      // Every band from 1.9 MHz, 1200 MHz and up.
      {"フィールドデーコンテスト(2025)", {{"1.9", "CW", "1002M", '1'}, {"5600", "CW", "13M", '1'}, {"18", "CW", "13M", '0'}}, true},
      {"６ｍ_AND_DOWN_ｺﾝﾃｽﾄ(2026)", {{"430", "FM", "1002M", '1'}, {"5600", "CW", "13M", '2'}, {"28", "SSB", "13M", '0'}}, true},
  };
  setupstream shipped = testing::shipped_stream(), outside = outside_stream();
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::show(r.contest));
    testing::testkob t;
    testing::tempdir dir;
    ASSERT_TRUE(start_on(r.outside ? outside : shipped, r.contest, t, dir)) << testing::show(t.k.way.message);
    testing::logfiles files(t.k.cfg, t.k.log);
    // Inside the contest's period, where its definition gives one.
    const auto& period = t.k.cfg.rules.period;
    jststamp at = jst_stamp(period.empty() ? 0 : period.front().start);
    auto two = [](int v) { return std::string(1, static_cast<char>('0' + v / 10 % 10)) + static_cast<char>('0' + v % 10); };
    int n = 0;
    for (const auto& q : r.qsos) {
      logrec rec = files.qso("JA" + std::to_string(++n) + "ABC", q.freq, q.mode, q.rcvd);
      for (auto [f, v] : {std::pair{f_year, at.year}, {f_month, at.month}, {f_day, at.day}, {f_hour, at.hour}, {f_minute, at.minute}})
        rec.set(f, two(v));
      ++t.k.log.logcount;
      ASSERT_TRUE(logappend(t.k.log, t.k.cfg, rec).ok());
    }
    work_fill(t.k.log);
    dupe_mark(t.k.log);
    work_sort(t.k.log, workorder::record);
    for (int i = 0; i < n; ++i) {
      SCOPED_TRACE(r.qsos[static_cast<size_t>(i)].rcvd);
      EXPECT_EQ(qsopoints(t.k.cfg, t.k.log, i, lognget(t.k.log, t.k.cfg, i + 1).line),
                r.qsos[static_cast<size_t>(i)].points);
    }
  }
}

}  // namespace
}  // namespace kob
