// User and EMS lists at start-up and the lookup that fills the page: order, fill rules, labels,
// colours and the buzzer.
#include <gtest/gtest.h>

#include "lookup/lookupfixture.h"
#include "lookup/userlist.h"

namespace kob::testing {
namespace {

using stationfiles::liststation;

const std::string long_title = std::string(60, '-');

struct userfixture : lookupfixture {
  userfixture() {
    cfg.ucol.fill(0xE1);
    cfg.emc.fill(0x81);
    cfg.ubz = 0;
  }
  void userlist(int n, const std::string& title, std::vector<liststation> s, bool binary = false) {
    std::string name = "USER" + std::to_string(n) + ".TXT";
    cfg.uz[n - 1] = dir.write(name, binary ? stationfiles::userlist_binary(title, s)
                                           : stationfiles::userlist_text(title + long_title, s));
  }
  void emslist(int n, const std::string& title, std::vector<liststation> s) {
    cfg.emt[n - 1] = dir.write("EMS" + std::to_string(n) + ".LST", stationfiles::ems_plain(title, s));
  }
  void init() { useremsinit(ls.users, cfg, tm.m); }
  std::string look(logrec& page, bool show = true) {
    return userlookup(ls.users, ls.code, ls.ndx, cfg, tm.m, page, show);
  }
  int row() const { return cfg.uzp - 1; }
};

logrec page(std::string_view call, std::string_view portable = "", std::string_view name = "",
            std::string_view code = "", std::string_view qth = "") {
  logrec r;
  auto put = [&](int f, std::string_view v, size_t w) {
    std::string s(v);
    s.resize(w, ' ');
    r.set(f, s);
  };
  put(f_call, call, 10);
  put(f_portable, portable, 3);
  put(f_name, name, 12);
  put(f_code, code, 6);
  put(f_qth, qth, 28);
  return r;
}

std::string field(const logrec& r, int f) { return trimmed(std::string(r.get(f))); }

TEST(Useremsinit, LoadingLinesAndFailures) {
  userfixture f;
  f.userlist(1, "3list", {{"JA1ABC", "A", "", "", ""}});
  f.cfg.uz[1] = f.dir.path + "NONE.TXT";
  f.emslist(1, "EMS", {{"JA1ABC", "E", "", "", ""}});
  f.cfg.emt[1] = f.dir.path + "NONE.LST";
  f.init();
  std::string shown = f.console();
  EXPECT_NE(shown.find(" (1)"), std::string::npos) << shown;
  EXPECT_NE(shown.find(utf(u8"    読込失敗。ﾕｰｻﾞﾘｽﾄ は、利用出来ません。 (useremsinit 1 読込)")), std::string::npos)
      << shown;
  EXPECT_NE(shown.find(utf(u8"    読込失敗。ＥＭＳリストは、利用出来ません。")), std::string::npos) << shown;
  EXPECT_TRUE(f.ls.users.user[0]);
  EXPECT_FALSE(f.ls.users.user[1]);
  EXPECT_TRUE(f.ls.users.ems[0]);
  EXPECT_FALSE(f.ls.users.ems[1]);
  EXPECT_EQ(f.ls.users.ucolour[0], 0x61);  // a title beginning with "3": magenta
  EXPECT_EQ(f.ls.users.ecolour[0], 0x81);  // the EMC= colour stays
}

TEST(Useremsinit, ListsOfKindsOneAndTwoAreDropped) {
  userfixture f;
  f.cfg.uz[0] = f.dir.write("K1.DAT", stationfiles::userlist_header(1, "K1") + std::string(100, '\0'));
  f.cfg.uz[1] = f.dir.write("K2.DAT", stationfiles::userlist_header(2, "K2") + std::string(100, '\0'));
  f.init();
  EXPECT_FALSE(f.ls.users.user[0]);
  EXPECT_FALSE(f.ls.users.user[1]);
}

TEST(Userlookup, FillRules) {
  struct row {
    const char* name;
    logrec before;
    int16_t upt;
    const char *wname, *wcode, *wqth;
  } rows[] = {
      {"empty page takes all", page("JA1ABC"), 0, "ｲﾁﾛｳ", "100110", "東京都目黒区"},
      {"a name already there stays", page("JA1ABC", "", "ﾀﾛｳ"), 0, "ﾀﾛｳ", "100110", "東京都目黒区"},
      {"portable with UPT=0: only the name", page("JA1ABC", "2"), 0, "ｲﾁﾛｳ", "", ""},
      {"portable with UPT=1: all", page("JA1ABC", "2"), 1, "ｲﾁﾛｳ", "100110", "東京都目黒区"},
      {"a blank code leaves the field empty", page("JA1RRR"), 0, "ﾘｮｳ", "", ""},
      {"nobody knows the station", page("JA9ZZZ"), 0, "", "", ""},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    userfixture f;
    f.userlist(1, "list", {{"JA1ABC", "ｲﾁﾛｳ", "100110", "東京都目黒区", ""}, {"JA1RRR", "ﾘｮｳ", "", "", ""}});
    f.cfg.upt = r.upt;
    f.init();
    logrec p = r.before;
    f.look(p);
    EXPECT_EQ(field(p, f_name), r.wname);
    EXPECT_EQ(field(p, f_code), r.wcode);
    EXPECT_EQ(field(p, f_qth), r.wqth);
  }
}

TEST(Userlookup, FirstListWinsBeforeEms) {
  userfixture f;
  f.userlist(1, "one", {{"JA3AAA", "ONE", "", "", ""}});
  f.userlist(2, "two", {{"JA1ABC", "TWO", "1001", "QTH2", ""}}, true);
  f.emslist(1, "EMS", {{"JA1ABC", "EMS", "2001", "", ""}, {"JA7XYZ", "SEVEN", "0601", "", ""}});
  f.cfg.ubz = 1;
  f.init();
  logrec p = page("JA1ABC");
  EXPECT_EQ(trimmed(f.look(p)), "TWO         1001  QTH2");
  EXPECT_EQ(field(p, f_name), "TWO");
  EXPECT_EQ(trimmed(f.tm.row(f.row())), " U2TWO         1001  QTH2");
  EXPECT_EQ(f.tm.attr(1, f.row()), 0xE5);  // the label: list colour, visible and reverse
  EXPECT_EQ(f.tm.attr(3, f.row()), 0xE1);
  EXPECT_EQ(f.tm.bz.beeps(), 1);

  logrec q = page("JA7XYZ");
  f.look(q);
  EXPECT_EQ(trimmed(f.tm.row(f.row())), " E1SEVEN       0601");
  EXPECT_EQ(f.tm.attr(1, f.row()), 0x85);
  EXPECT_EQ(field(q, f_code), "0601");

  // A blank call blanks the row and changes nothing.
  logrec blank = page("");
  EXPECT_EQ(f.look(blank), "");
  EXPECT_EQ(trimmed(f.tm.row(f.row())), "");
  EXPECT_EQ(field(blank, f_name), "");
}

TEST(Userlookup, QthOfTheFoundCodeWhenTheListHasNone) {
  userfixture f;
  f.userlist(1, "list", {{"JA1ABC", "ｲﾁﾛｳ", "10", "", ""}});
  f.init();
  logrec p = page("JA1ABC");
  f.look(p, false);
  EXPECT_EQ(field(p, f_code), "10");
  EXPECT_EQ(field(p, f_qth), "東京都");  // the built-in table names the code
  EXPECT_EQ(trimmed(f.tm.row(f.row())), "");  // nothing shown without show
}

}  // namespace
}  // namespace kob::testing

namespace kob::testing {
namespace {

TEST(LookupInit, LoadingLinesInTheirOrder) {
  userfixture f;
  stationfiles::hamlog_write(f.dir.path, {qso("JA1ABC")});
  stationfiles::codetable_write(f.dir.path, {{"10", "東京都", '1', '8', "と"}});
  f.userlist(1, "list", {{"JA1ABC", "A", "", "", ""}});
  f.emslist(1, "EMS", {{"JA1ABC", "E", "", "", ""}});
  lookup_init(f.ls, f.cfg, f.tm.m);
  std::vector<std::string> keys;
  for (int r = 0; r < 25; ++r) {
    std::string row = f.tm.row(r);
    if (row.size() > 4 && row[3] == '=') keys.push_back(row.substr(0, 4));
  }
  EXPECT_EQ(keys, (std::vector<std::string>{"HAN=", "HAS=", "HAR=", "FHN=", "CDN=", "AJD=", "UZT=", "EMT="}));
  EXPECT_EQ(f.console().find(utf(u8"読込失敗")), std::string::npos) << f.console();
}

}  // namespace
}  // namespace kob::testing
