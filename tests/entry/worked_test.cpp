// The worked-before list on the entry screen, its dupe mark and the new-multiplier mark.
#include <string>

#include "entry/worked.h"
#include "logstore/logfixture.h"
#include "logstore/logline.h"
#include "support/exits.h"
#include "support/text.h"
#include "term/conout.h"

namespace kob {
namespace {

using testing::show;
using testing::utf;

constexpr uint8_t blinking = attrbit::visible | attrbit::blink;

struct dupecheck : ::testing::Test, testing::testkob, testing::logfiles {
  dupecheck() : logfiles(k.cfg, k.log) {}

  // The exit message of a run that must stop; empty when it did not.
  template <class F>
  std::string stops(F&& f) {
    try {
      f();
    } catch (const testing::exited& e) {
      EXPECT_EQ(e.status, 1);
      return k.way.message;
    }
    return {};
  }

  // Rows of the worked-before area from 0: 11 to 14 in the default layout.
  int top() const { return k.cfg.hcp - 1; }
  int bottom() const { return k.cfg.hcp + k.cfg.hch - 2; }

  std::string current(std::string_view call, std::string_view freq, std::string_view mode) {
    logrec r = qso(call, freq, mode, "", "C");
    return logrec_toline(r, k.cfg.mln);
  }
  // A row of the screen without its trailing blanks.
  std::string shown(int row) const {
    std::string s = tm.row(row);
    return s.erase(s.find_last_not_of(' ') + 1);
  }
  // The record number at the start of a worked-before line.
  int recordat(int row) const {
    std::string s = shown(row);
    return s.empty() ? 0 : std::stoi(s.substr(0, 5));
  }
};

TEST_F(dupecheck, three_colours_and_a_blinking_dupe_with_two_beeps) {
  add("JA1ABC", "7", "CW");
  add("JA2ABC", "14", "SSB");
  add("JA1ABC", "14", "SSB", "1302M");
  add("JA1ABC", "21", "SSB", "", "S");
  putstr_at(tm.m, 0, top(), "old text", attr_white);
  worked_show(k, current("JA1ABC", "14", "SSB"));
  EXPECT_EQ(shown(top()), "");
  EXPECT_EQ(shown(top() + 1), "    1 JA1ABC 26/  /     :  J 59  59  1301M       7    CW                      C");
  EXPECT_EQ(shown(top() + 2), "    3 JA1ABC 26/  /     :  J 59  59  1302M       14   SSB                     C");
  EXPECT_EQ(shown(top() + 3), "    4 JA1ABC 26/  /     :  J 59  59              21   SSB                     S");
  EXPECT_EQ(tm.attr(1, top() + 1), k.cfg.hce);
  EXPECT_EQ(tm.attr(1, top() + 2), k.cfg.hcd | blinking);
  EXPECT_EQ(tm.attr(78, top() + 2), k.cfg.hcd | blinking);
  EXPECT_EQ(tm.attr(1, top() + 3), k.cfg.hcs);
  EXPECT_EQ(tm.bz.beeps(), 2);
}

TEST_F(dupecheck, no_beep_without_dbz_and_nothing_for_a_new_call) {
  k.cfg.dbz = 0;
  add("JA1ABC", "14", "SSB");
  worked_show(k, current("JA1ABC", "14", "SSB"));
  EXPECT_EQ(tm.attr(1, bottom()), k.cfg.hcd | blinking);
  EXPECT_EQ(tm.bz.beeps(), 0);
  worked_show(k, current("JA9ZZZ", "14", "SSB"));
  for (int r = top(); r <= bottom(); ++r) EXPECT_EQ(shown(r), "");
}

TEST_F(dupecheck, cw_and_phone_are_separate_only_with_cwf_one) {
  struct cwfcase {
    int cwf;
    uint8_t attr;
    int beeps;
  };
  for (cwfcase c : {cwfcase{1, 0, 0}, cwfcase{0, 1, 2}}) {
    SCOPED_TRACE("CWF=" + std::to_string(c.cwf));
    k.cfg.cwf = static_cast<int16_t>(c.cwf);
    k.log.logcount = 0;
    std::filesystem::remove(k.cfg.hlt);
    tm.bz.changes.clear();
    add("JA1ABC", "14", "CW");
    worked_show(k, current("JA1ABC", "14", "SSB"));
    EXPECT_EQ(tm.attr(1, bottom()), c.attr ? (k.cfg.hcd | blinking) : k.cfg.hce);
    EXPECT_EQ(tm.bz.beeps(), c.beeps);
    // CW against CW is a dupe either way.
    tm.bz.changes.clear();
    worked_show(k, current("JA1ABC", "14", "CW"));
    EXPECT_EQ(tm.attr(1, bottom()), k.cfg.hcd | blinking);
  }
}

TEST_F(dupecheck, an_unknown_band_is_never_a_dupe) {
  add("JA1ABC", "6", "SSB");
  worked_show(k, current("JA1ABC", "6", "SSB"));
  EXPECT_EQ(recordat(bottom()), 1);
  EXPECT_EQ(tm.attr(1, bottom()), k.cfg.hcs);
  EXPECT_EQ(tm.bz.beeps(), 0);
}

TEST_F(dupecheck, the_limit_keeps_the_dupe_on_the_top_row) {
  // Three on other bands, the dupe as record 4, then six more on other bands.
  for (const char* f : {"7", "21", "28"}) add("JA1ABC", f, "SSB");
  add("JA1ABC", "14", "SSB");
  for (int i = 0; i < 6; ++i) add("JA1ABC", "50", "SSB");
  worked_show(k, current("JA1ABC", "14", "SSB"));
  ASSERT_EQ(k.cfg.hch, 4);
  EXPECT_EQ(recordat(top()), 4);
  EXPECT_EQ(tm.attr(1, top()), k.cfg.hcd | blinking);
  EXPECT_EQ(recordat(bottom()), 7);
  EXPECT_EQ(tm.bz.beeps(), 2);
}

TEST_F(dupecheck, without_a_dupe_the_list_runs_to_the_last_records) {
  for (int i = 0; i < 9; ++i) add("JA1ABC", "50", "SSB");
  worked_show(k, current("JA1ABC", "14", "SSB"));
  EXPECT_EQ(recordat(top()), 6);
  EXPECT_EQ(recordat(bottom()), 9);
}

TEST_F(dupecheck, deleted_records_show_as_delete) {
  add("JA1ABC", "14", "SSB", "1301M", "D");
  worked_show(k, current("JA1ABC", "14", "SSB"));
  EXPECT_EQ(shown(bottom()).substr(0, 12), "    1 Delete");
  EXPECT_EQ(tm.attr(1, bottom()), k.cfg.hcs);
}

TEST_F(dupecheck, a_lost_log_file_stops_the_program) {
  add("JA1ABC", "14", "SSB");
  std::filesystem::remove(k.cfg.hlt);
  EXPECT_EQ(show(stops([&] { worked_show(k, current("JA1ABC", "14", "SSB")); })),
            utf(u8"ログオープンエラー(logfind)"));
}

struct newmult : dupecheck {
  // The first data row of the entry form, from 0.
  int formrow() const { return k.cfg.nop + 1; }
  void fieldattr(int col, int width, uint8_t attr) const {
    for (int c = col; c < col + width; ++c) {
      SCOPED_TRACE("column " + std::to_string(c));
      EXPECT_EQ(tm.attr(c, formrow()), attr);
    }
  }
  void setrules(int mmd, int ccc, int cwf) {
    k.cfg.mmd = static_cast<int16_t>(mmd);
    k.cfg.ccc = static_cast<int16_t>(ccc);
    k.cfg.cwf = static_cast<int16_t>(cwf);
  }
};

TEST_F(newmult, received_number_form_by_band_ignoring_the_cw_flag) {
  setrules(3, 2, 1);
  add("JA1ABC", "7", "CW", "1301M");
  add("JA1XYZ", "14", "SSB", "1305M", "S");
  struct multcase {
    const char *freq, *rcvd;
    bool isnew;
  };
  const multcase cases[] = {
      {"7", "1301M", false},   // logged on 7 MHz in CW: not new for 7 MHz SSB
      {"7", "1302M", true},    // another multiplier
      {"14", "1301M", true},   // another band
      {"14", "1305M", true},   // logged only outside the contest
  };
  for (const multcase& c : cases) {
    SCOPED_TRACE(std::string(c.freq) + " " + c.rcvd);
    fill_attr(tm.m, 0, formrow(), 79, formrow(), attr_white);
    tm.bz.changes.clear();
    logrec page = qso("JA2AAA", c.freq, "SSB", c.rcvd);
    newmult_show(k, page, multform::rcvd);
    fieldattr(45, 11, c.isnew ? k.cfg.man : attr_white);
    EXPECT_EQ(tm.attr(44, formrow()), attr_white);
    EXPECT_EQ(tm.attr(56, formrow()), attr_white);
    EXPECT_EQ(tm.bz.beeps(), c.isnew ? 1 : 0);
    // The call-sign form acts only when the multiplier comes from the call.
    fill_attr(tm.m, 0, formrow(), 79, formrow(), attr_white);
    newmult_show(k, page, multform::call);
    fieldattr(0, 80, attr_white);
  }
}

TEST_F(newmult, call_sign_form_marks_the_call_field) {
  setrules(7, 2, 0);
  k.cfg.nbz = 0;
  add("JA1ABC", "7", "SSB", "");
  logrec known = qso("JA1XYZ", "7", "SSB", "");
  newmult_show(k, known, multform::call);
  fieldattr(1, 6, attr_white);
  logrec fresh = qso("JH1XYZ", "7", "SSB", "");
  newmult_show(k, fresh, multform::rcvd);
  fieldattr(1, 6, attr_white);
  newmult_show(k, fresh, multform::call);
  fieldattr(1, 6, k.cfg.man);
  EXPECT_EQ(tm.attr(0, formrow()), attr_white);
  EXPECT_EQ(tm.attr(7, formrow()), attr_white);
  EXPECT_EQ(tm.bz.beeps(), 0);
}

TEST_F(newmult, does_nothing_where_its_rules_do_not_apply) {
  struct skipcase {
    const char* name;
    int mmd, ccc;
    const char* rcvd;
  };
  const skipcase cases[] = {
      {"MMD=3 CCC=0", 3, 0, "1301M"},
      {"MMD=3 CCC=1", 3, 1, "1301M"},
      {"no received number", 3, 2, "     "},
      {"a key that begins with a blank", 1, 2, "12"},
      {"no multiplier at all", 0, 2, "1301M"},
  };
  for (const skipcase& c : cases) {
    SCOPED_TRACE(c.name);
    setrules(c.mmd, c.ccc, 0);
    logrec page = qso("JA2AAA", "7", "SSB", c.rcvd);
    for (multform form : {multform::call, multform::rcvd}) newmult_show(k, page, form);
    fieldattr(0, 80, attr_white);
    EXPECT_EQ(tm.bz.beeps(), 0);
  }
}

}  // namespace
}  // namespace kob
