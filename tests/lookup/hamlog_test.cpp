// The HAMLOG database: start-up messages, the lines of a lookup and the shapes of real files.
#include <gtest/gtest.h>

#include <filesystem>

#include "lookup/hamlog.h"
#include "lookup/lookupfixture.h"

namespace kob::testing {
namespace {

using stationfiles::hamlog_write;

std::vector<stationfiles::hamqso> some_qsos() {
  std::vector<stationfiles::hamqso> q;
  q.push_back(qso("JA1ABC", "7   ", "東京都目黒区", "ｲﾁﾛｳ"));
  q.push_back(qso("JA3AAA", "14  ", ""));
  q.push_back(qso("JA1ABC", "21  ", "東京都八王子市"));
  return q;
}

logrec page_with_call(std::string_view call) {
  logrec r;
  r.set(f_call, call);
  return r;
}

TEST(HamlogInit, MessagesByWhatIsMissing) {
  struct row {
    const char* name;
    std::function<void(lookupfixture&)> damage;
    int result;
    bool dbs, dbr;
    const char8_t* shown;
  } rows[] = {
      {"all there", [](lookupfixture&) {}, 0, true, true, u8"HAR="},
      {"no index", [](lookupfixture& f) { std::filesystem::remove(f.cfg.han); }, 1, false, false,
       u8"    読込失敗。ハムログのデータを検索出来ません。(open)"},
      {"no HAMLOG.DBS", [](lookupfixture& f) { std::filesystem::remove(f.cfg.has); }, 1, false, false,
       u8"    読込失敗。ハムログのデータを検索出来ません。(open)"},
      {"short header", [](lookupfixture& f) { f.dir.write("HAMLOG.DBS", "\x1a\x18\x01"); }, 1, false,
       false, u8"    読込失敗。ハムログのデータを検索出来ません。(read)"},
      {"version 03", [](lookupfixture& f) {
         std::string s = f.dir.read("HAMLOG.DBS");
         s[0] = 0x03;
         f.dir.write("HAMLOG.DBS", s);
       }, 1, false, false, u8"    読込失敗。ハムログのデータを検索出来ません。(形式違い)"},
      {"no HAMLOG.DBR", [](lookupfixture& f) { std::filesystem::remove(f.cfg.har); }, 0, true, false,
       u8"    読込失敗。ハムログデータの一部(ＱＴＨ)を表示出来ません。(hamlogdbr open)"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    lookupfixture f;
    ASSERT_TRUE(hamlog_write(f.dir.path, some_qsos()));
    r.damage(f);
    EXPECT_EQ(hamlog_init(f.ls.ham, f.ls.ndx, f.cfg, f.tm.m), r.result);
    EXPECT_EQ(f.ls.ham.dbs_usable, r.dbs);
    EXPECT_EQ(f.ls.ham.dbr_usable, r.dbr);
    EXPECT_NE(f.console().find(utf(r.shown)), std::string::npos) << f.console();
  }
}

TEST(HamlogInit, LoadingLinesWithTheRecordCount) {
  lookupfixture f;
  ASSERT_TRUE(hamlog_write(f.dir.path, some_qsos()));
  f.cfg.han = "CALL.NDX";
  f.cfg.has = "HAMLOG.DBS";
  f.cfg.har = "HAMLOG.DBR";
  std::filesystem::path was = std::filesystem::current_path();
  std::filesystem::current_path(f.dir.path);
  EXPECT_EQ(hamlog_init(f.ls.ham, f.ls.ndx, f.cfg, f.tm.m), 0);
  std::filesystem::current_path(was);
  EXPECT_EQ(trimmed(f.tm.row(0)), utf(u8"HAN=CALL.NDX 読込中。"));
  EXPECT_EQ(trimmed(f.tm.row(1)), utf(u8"HAS=HAMLOG.DBS 読込中。 (3)"));
  EXPECT_EQ(trimmed(f.tm.row(2)), utf(u8"HAR=HAMLOG.DBR 読込中。"));
  EXPECT_EQ(f.tm.attr(4, 1), 0xA1);  // the name in cyan
}

struct lookedup {
  int count;
  std::vector<std::string> rows;  // the HAMLOG area, trimmed
};

lookedup lookup(lookupfixture& f, std::string_view call) {
  logrec page = page_with_call(call);
  lookedup r;
  r.count = hamlog_lookup(f.ls.ham, f.ls.ndx, f.cfg, f.tm.m, page);
  for (int row = f.cfg.hap - 1; row < f.cfg.uzp - 1; ++row) r.rows.push_back(trimmed(f.tm.row(row)));
  return r;
}

TEST(HamlogLookup, LinesOfOneStation) {
  lookupfixture f;
  ASSERT_TRUE(hamlog_write(f.dir.path, some_qsos()));
  ASSERT_EQ(hamlog_init(f.ls.ham, f.ls.ndx, f.cfg, f.tm.m), 0);
  lookedup r = lookup(f, "JA1ABC");
  EXPECT_EQ(r.count, 2);
  EXPECT_EQ(r.rows[0], utf(u8" 240101 0000J 7   CW  ｲﾁﾛｳ                東京都目黒区                       J"));
  EXPECT_EQ(r.rows[1], utf(u8" 240101 0000J 21  CW                      東京都八王子市                     J"));
  EXPECT_EQ(r.rows[2], "");
  EXPECT_EQ(f.tm.attr(1, 15), 0xE1);
  // A record without text shows an empty QTH column and still its QSL marks.
  r = lookup(f, "JA3AAA");
  EXPECT_EQ(r.rows[0], " 240101 0000J 14  CW                       J");
  EXPECT_EQ(r.rows[1], "");  // the earlier lines are gone
}

TEST(HamlogLookup, FirstAndLastOfAHundredMatches) {
  lookupfixture f;
  std::vector<stationfiles::hamqso> q;
  for (int i = 0; i < 120; ++i) {
    auto x = qso("JA1ABC");
    x.day = 1 + i % 28;
    x.month = 1 + i / 28;
    q.push_back(x);
  }
  ASSERT_TRUE(hamlog_write(f.dir.path, q, {}, {6, 5, "CALLS"}));
  ASSERT_EQ(hamlog_init(f.ls.ham, f.ls.ndx, f.cfg, f.tm.m), 0);
  lookedup r = lookup(f, "JA1ABC");
  EXPECT_EQ(r.count, 100);
  ASSERT_EQ(r.rows.size(), 4u);
  // Matches 1, 98, 99 and 100: days 1, 14, 15, 16 of the fourth month.
  EXPECT_EQ(r.rows[0].substr(0, 7), " 240101");
  EXPECT_EQ(r.rows[1].substr(0, 7), " 240414");
  EXPECT_EQ(r.rows[2].substr(0, 7), " 240415");
  EXPECT_EQ(r.rows[3].substr(0, 7), " 240416");
}

TEST(HamlogLookup, HeaderAndRecordSizeFromTheFile) {
  struct row {
    const char* name;
    stationfiles::dbsshape shape;
  } rows[] = {
      {"dBase header of 449 bytes", {dbs_version, 58, true}},
      {"bare 12-byte header", {dbs_version, 58, false}},
      {"records of 60 bytes", {dbs_version, 60, true}},
      {"records of 200 bytes, longer than the buffer", {dbs_version, 200, true}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    lookupfixture f;
    ASSERT_TRUE(hamlog_write(f.dir.path, some_qsos(), r.shape));
    ASSERT_EQ(hamlog_init(f.ls.ham, f.ls.ndx, f.cfg, f.tm.m), 0);
    EXPECT_EQ(f.ls.ham.hdr.hdrsize, r.shape.dbase ? 449 : 12);
    lookedup l = lookup(f, "JA1ABC");
    EXPECT_EQ(l.rows[1], utf(u8" 240101 0000J 21  CW                      東京都八王子市                     J"));
    l = lookup(f, "JA3AAA");
    EXPECT_EQ(l.rows[0], " 240101 0000J 14  CW                       J");
  }
}

TEST(HamlogLookup, QthTextCutAtACharacter) {
  lookupfixture f;
  auto q = qso("JA1ABC");
  q.qth = "ABCDEFGHIJKLMNOPQRSTUVWXYZ12";  // 28 bytes, then the remarks run on
  q.rm1 = "34567漢字";                      // 漢 would be cut in two at the 34th byte
  ASSERT_TRUE(hamlog_write(f.dir.path, {q}));
  ASSERT_EQ(hamlog_init(f.ls.ham, f.ls.ndx, f.cfg, f.tm.m), 0);
  lookedup r = lookup(f, "JA1ABC");
  EXPECT_EQ(r.rows[0], utf(u8" 240101 0000J 7   CW                      ABCDEFGHIJKLMNOPQRSTUVWXYZ1234567  J"));
}

TEST(HamlogLookup, NothingForABlankCallOrAFileGoneAway) {
  lookupfixture f;
  ASSERT_TRUE(hamlog_write(f.dir.path, some_qsos()));
  ASSERT_EQ(hamlog_init(f.ls.ham, f.ls.ndx, f.cfg, f.tm.m), 0);
  lookup(f, "JA1ABC");
  lookedup r = lookup(f, " JA1ABC");
  EXPECT_EQ(r.count, 0);
  EXPECT_EQ(r.rows[0], "");
  // HAMLOG.DBR gone: the QSOs still show, without QTH.
  std::filesystem::remove(f.cfg.har);
  r = lookup(f, "JA1ABC");
  EXPECT_EQ(r.rows[0], utf(u8" 240101 0000J 7   CW  ｲﾁﾛｳ                 J"));
  EXPECT_FALSE(f.ls.ham.dbr_usable);
  // HAMLOG.DBS cut short: the line is empty and the file stays switched off.
  f.dir.write("HAMLOG.DBS", f.dir.read("HAMLOG.DBS").substr(0, 449 + 60));
  r = lookup(f, "JA1ABC");
  EXPECT_EQ(r.count, 2);
  EXPECT_EQ(r.rows[1], "");
  EXPECT_FALSE(f.ls.ham.dbs_usable);
  hamlogstate& h = f.ls.ham;
  EXPECT_EQ(hamlog_line(h, 1), "");
}

}  // namespace
}  // namespace kob::testing
