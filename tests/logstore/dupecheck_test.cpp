// What the log store finds for the worked-before area and the new-multiplier mark, before anything is drawn.
#include <string>
#include <vector>

#include "logfixture.h"
#include "logstore/dupecheck.h"
#include "logstore/logline.h"
#include "support/text.h"

namespace kob {
namespace {

struct found : testing::logfixture {
  std::string current(std::string_view call, std::string_view freq, std::string_view mode) {
    logrec r = qso(call, freq, mode, "", "C");
    return logrec_toline(r, cfg.mln);
  }
  // Record number and kind of each line found, as "1e 3d 4s" (s: no contest, e: other band, d: dupe).
  std::string listed(const workedlist& w) const {
    std::string out;
    for (const workedline& l : w.lines) {
      char kind = l.kind == workedkind::dupe ? 'd' : l.kind == workedkind::nocontest ? 's' : 'e';
      out += (out.empty() ? "" : " ") + std::to_string(l.recno) + kind;
      EXPECT_EQ(std::stoi(l.text.substr(0, 4)), l.recno) << "the display form of the record";
    }
    return out;
  }
};

TEST_F(found, earlier_contacts_come_oldest_first_with_their_kind_and_the_limit) {
  struct findcase {
    const char* name;
    std::vector<std::vector<const char*>> log;  // call, band, csd
    const char* call;
    const char* want;
  };
  const findcase cases[] = {
      {"three kinds", {{"JA1ABC", "7", "C"}, {"JA2ABC", "14", "C"}, {"JA1ABC", "14", "C"}, {"JA1ABC", "21", "S"}},
       "JA1ABC", "1e 3d 4s"},
      {"a call never worked", {{"JA2ABC", "14", "C"}}, "JA1ABC", ""},
      // Four rows: the first dupe (record 4) may stand on the top row, three more follow it.
      {"the dupe keeps the top row",
       {{"JA1ABC", "7", "C"}, {"JA1ABC", "21", "C"}, {"JA1ABC", "28", "C"}, {"JA1ABC", "14", "C"},
        {"JA1ABC", "50", "C"}, {"JA1ABC", "50", "C"}, {"JA1ABC", "50", "C"}, {"JA1ABC", "50", "C"}},
       "JA1ABC", "1e 2e 3e 4d 5e 6e 7e"},
  };
  for (const findcase& c : cases) {
    SCOPED_TRACE(c.name);
    log.logcount = 0;
    std::filesystem::remove(cfg.hlt);
    for (const auto& q : c.log) add(q[0], q[1], "SSB", "1301M", q[2]);
    workedlist w = logfind(log, cfg, current(c.call, "14", "SSB"));
    EXPECT_TRUE(w.ok());
    EXPECT_EQ(listed(w), c.want);
  }
}

TEST_F(found, a_read_failure_keeps_the_lines_found_before_it) {
  add("JA1ABC", "7", "SSB");
  add("JA1ABC", "14", "SSB");
  // The second record is cut off the file: the first is still listed, then the failure.
  writefile(filebytes().substr(0, 202));
  workedlist w = logfind(log, cfg, current("JA1ABC", "14", "SSB"));
  EXPECT_EQ(listed(w), "1e");
  EXPECT_EQ(testing::show(w.error ? w.error : ""), testing::utf(u8"ログ読込みエラー(logfind)"));
}

TEST_F(found, a_new_multiplier_is_one_not_yet_logged_on_the_band) {
  cfg.mmd = 3;
  cfg.ccc = 2;
  add("JA1ABC", "7", "CW", "1301M");
  struct multcase {
    const char *freq, *rcvd;
    multform form;
    bool isnew;
  };
  const multcase cases[] = {
      {"7", "1301M", multform::rcvd, false},
      {"7", "1302M", multform::rcvd, true},
      {"14", "1301M", multform::rcvd, true},
      {"14", "1301M", multform::call, false},  // this rule takes the multiplier from the number
  };
  for (const multcase& c : cases) {
    SCOPED_TRACE(std::string(c.freq) + " " + c.rcvd);
    EXPECT_EQ(newmult_check(log, cfg, qso("JA2AAA", c.freq, "SSB", c.rcvd), c.form), c.isnew);
  }
}

// A contest contact the rules refuse keeps its band but no multiplier; it counts only where
// IVP=1 keeps the points of a wrong number, never outside the period.
TEST_F(found, a_refused_contact_has_no_multiplier_and_counts_only_as_ivp_says) {
  cfg.mmd = 4;
  cfg.ccc = 2;
  ASSERT_TRUE(rules_setmlt(cfg.rules.exch, "PREF"));
  cfg.rules.exch.suffixes = "PLMH";
  ASSERT_TRUE(rules_setprd(cfg.rules, "202612312100-202701012100"));
  struct row {
    const char* name;
    const char* rcvd;
    const char* hour;  // on 1 January 2027
    int ivp;
    const char* keyflag;
  } rows[] = {
      {"valid", "13M", "20", 0, "13      1"},
      {"wrong number", "99M", "20", 0, "         "},
      {"wrong number, points kept", "99M", "20", 1, "        1"},
      {"after the end", "13M", "21", 1, "         "},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    cfg.rules.exch.ivp = static_cast<int16_t>(r.ivp);
    logrec q = qso("JA1ABC", "7", "CW", r.rcvd);
    for (auto [f, v] : {std::pair{f_year, "27"}, {f_month, "01"}, {f_day, "01"}, {f_hour, r.hour}, {f_minute, "00"}})
      q.set(f, v);
    dupeentry e = dupe_make(cfg, 1, logrec_toline(q, cfg.mln));
    EXPECT_EQ(std::string(e.key()) + e.flag(), r.keyflag);
    EXPECT_NE(e.band(), 0);
    // Nor does the entry screen mark its multiplier new.
    EXPECT_EQ(newmult_check(log, cfg, q, multform::rcvd), std::string_view(r.keyflag)[0] != ' ');
  }
}

}  // namespace
}  // namespace kob
