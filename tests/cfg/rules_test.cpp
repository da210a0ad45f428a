// The contest's rules: the exchange check per kind of contest, the period, the list file and keys.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "cfg/cfgfixture.h"
#include "cfg/rules.h"
#include "cfg/ruleslist.h"
#include "support/text.h"

namespace kob {
namespace {

using testing::cfgfixture;
using testing::show;

struct exchcase {
  const char* name;
  const char* mlt;
  const char* suf;
  const char* shape;
  const char* rcvd;
  const char* why;  // empty: valid
};

exchrules rulesof(const exchcase& c) {
  exchrules r;
  EXPECT_TRUE(rules_setmlt(r, c.mlt));
  r.suffixes = c.suf;
  r.shape = c.shape;
  return r;
}

TEST(exch_check, numbers_against_the_lists_suffixes_and_shapes) {
  const exchcase cases[] = {
      {"ALL JA valid", "PREF", "PLMH", "", "13M", ""},
      {"ALL JA Hokkaido district", "PREF", "PLMH", "", "101H", ""},
      {"ALL JA Ogasawara", "PREF", "PLMH", "", "48P", ""},
      {"ALL JA Minamitorishima counts as Ogasawara", "PREF", "PLMH", "", "50P", "無効なナンバー: 50 は都府県支庁番号にありません"},
      {"ALL JA Hokkaido as one is no district", "PREF", "PLMH", "", "01M", "無効なナンバー: 01 は都府県支庁番号にありません"},
      {"ALL JA unknown number", "PREF", "PLMH", "", "99M", "無効なナンバー: 99 は都府県支庁番号にありません"},
      {"ALL JA no power letter", "PREF", "PLMH", "", "10", "無効なナンバー: 10 の末尾に P L M H のどれかがありません"},
      {"ALL JA wrong letter", "PREF", "PLMH", "", "13X", "無効なナンバー: 13X の X は P L M H のどれでもありません"},
      {"ALL JA letter alone", "PREF", "PLMH", "", "M", "無効なナンバー: M の M は P L M H のどれでもありません"},
      {"ALL JA full width", "PREF", "PLMH", "", "１３Ｍ", "無効なナンバー: １３Ｍ に全角文字があります"},
      {"ALL JA blank inside", "PREF", "PLMH", "", "13 M", "無効なナンバー: 13 M に使えない文字があります"},
      {"ALL JA empty is for CCC=", "PREF", "PLMH", "", "   ", ""},
      {"ALL JA1 city", "PREF+JCC+JCG", "PLMH", "", "1002M", ""},
      {"ALL JA1 ward", "PREF+JCC+JCG", "PLMH", "", "100105L", ""},
      {"ALL JA1 a city with wards", "PREF+JCC+JCG", "PLMH", "", "1201M", ""},
      {"ALL JA1 Tokyo's wards as one", "PREF+JCC+JCG", "PLMH", "", "1001H", ""},
      {"ALL JA1 county", "PREF+JCC+JCG", "PLMH", "", "01001P", ""},
      {"ALL JA1 unknown city", "PREF+JCC+JCG", "PLMH", "", "1099M",
       "無効なナンバー: 1099 は都府県支庁番号・市郡区番号にありません"},
      {"in the area: prefectures and the area's cities", "PREF+JCC+JCG/06", "", "", "13", ""},
      {"in the area: a city of the area", "PREF+JCC+JCG/06", "", "", "0601", ""},
      {"outside the area: only the area's cities", "JCC+JCG/06", "", "", "13",
       "無効なナンバー: 13 は市郡区番号 (06)にありません"},
      {"outside the area: another area's city", "JCC+JCG/40,41", "", "", "1002",
       "無効なナンバー: 1002 は市郡区番号 (40,41)にありません"},
      {"outside the area: a county of the area", "JCC+JCG/40,41", "", "", "41002", ""},
      {"city contest takes no suffix", "JCC", "", "", "1002M", "無効なナンバー: 1002M は市区番号にありません"},
      {"county contest", "JCG", "", "", "10002", ""},
      {"call areas", "AREA", "", "", "0", ""},
      {"call areas two digits", "AREA", "", "", "10", "無効なナンバー: 10 はエリア番号にありません"},
      {"shape only", "#", "", "99A,999A", "13M", ""},
      {"shape three digits", "#", "", "99A,999A", "101H", ""},
      {"shape refused", "#", "", "99A,999A", "1M",
       "無効なナンバー: 1M は数字2桁と英字1文字か数字3桁と英字1文字の形ではありません"},
      {"no list: anything", "#", "", "", "99Z", ""},
  };
  for (const exchcase& c : cases) {
    SCOPED_TRACE(c.name);
    exchverdict v = exch_check(rulesof(c), c.rcvd);
    EXPECT_EQ(show(v.why), show(c.why));
    EXPECT_EQ(v.ok, std::string_view(c.why).empty());
  }
}

TEST(exch_check, a_guessed_list_says_so) {
  exchrules r;
  ASSERT_TRUE(rules_setmlt(r, "JCC"));
  r.guess = 1;
  EXPECT_EQ(show(exch_check(r, "9999").why), show("無効なナンバー: 9999 は市区番号にありません (一覧は推定)"));
}

TEST(exch_check, unknown_list_words_leave_no_list) {
  exchrules r;
  EXPECT_FALSE(rules_setmlt(r, "PREF+CITY"));
  EXPECT_EQ(r.kinds, 0u);
  EXPECT_FALSE(rules_setmlt(r, "@"));
  EXPECT_TRUE(rules_setmlt(r, "#"));
  EXPECT_FALSE(exch_checked(r));
}

// Every code of the JARL's list is known to the check, and nothing else of its length.
TEST(exch_check, the_builtin_codes_are_those_of_the_code_list) {
  std::ifstream in(KOB_SOURCE_DIR "/data/codes/jcc-jcg.txt");
  ASSERT_TRUE(in);
  size_t counted[5] = {};
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::string code = line.substr(line.find_last_of(' ') + 1);
    ASSERT_GE(code.size(), 2u) << line;
    ASSERT_LE(code.size(), 6u) << line;
    ++counted[code.size() - 2];
    std::string_view codes = builtin_codes[code.size() - 2];
    EXPECT_NE(codes.find(code + " "), std::string_view::npos) << code;
  }
  for (size_t len = 2; len <= 6; ++len) EXPECT_EQ(builtin_codes[len - 2].size(), counted[len - 2] * (len + 1)) << len;
}

TEST(period, parts_hold_from_their_start_to_before_their_end) {
  contestrules r;
  ASSERT_TRUE(rules_setprd(r, "202604252100-202604262100"));
  int64_t end = jst_minutes(2026, 4, 26, 21, 0);
  struct row {
    int64_t at;
    periodplace want;
    const char* text;
  } rows[] = {
      {jst_minutes(2026, 4, 20, 12, 0), periodplace::before, "開始 04/25"},
      {jst_minutes(2026, 4, 25, 20, 59), periodplace::before, "開始 21:00"},
      {jst_minutes(2026, 4, 25, 21, 0), periodplace::inside, "残り 24:00"},
      {end - 1, periodplace::inside, "残り 0:01"},
      {end, periodplace::after, "終了"},
      {end + 1, periodplace::after, "終了"},
  };
  for (const row& w : rows) {
    SCOPED_TRACE(w.text);
    EXPECT_EQ(period_place(r, w.at), w.want);
    EXPECT_EQ(show(period_text(r, w.at)), show(w.text));
  }
  EXPECT_EQ(jst_fields("26", "04", "26", "20", "59"), end - 1);
  EXPECT_EQ(jst_fields("26", "04", "26", "2 ", "59"), -1);
}

TEST(period, a_contact_outside_is_refused_with_its_time_before_its_number) {
  contestrules r;
  ASSERT_TRUE(rules_setprd(r, "202612312100-202701012100"));
  ASSERT_TRUE(rules_setmlt(r.exch, "PREF"));
  exchverdict late = contact_check(r, "99M", jst_minutes(2027, 1, 1, 21, 0));
  EXPECT_FALSE(late.ok);
  EXPECT_TRUE(late.period);
  EXPECT_EQ(show(late.why), show("期間外: 交信時刻 01/01 21:00 はコンテスト期間の後です"));
  EXPECT_EQ(show(contact_check(r, "13", jst_minutes(2026, 12, 31, 20, 59)).why),
            show("期間外: 交信時刻 12/31 20:59 はコンテスト期間の前です"));
  EXPECT_EQ(show(contact_check(r, "13", -1).why), show("期間外: 交信の日時が読めません"));
  exchverdict number = contact_check(r, "99", jst_minutes(2027, 1, 1, 20, 59));
  EXPECT_FALSE(number.period);
  EXPECT_EQ(show(number.why), show("無効なナンバー: 99 は都府県支庁番号にありません"));
  EXPECT_TRUE(contact_check(r, "13", jst_minutes(2027, 1, 1, 20, 59)).ok);
}

TEST(period, minutes_and_dates_go_both_ways) {
  for (int64_t m : {int64_t{0}, jst_minutes(2024, 2, 29, 23, 59), jst_minutes(2026, 12, 31, 21, 0), jst_minutes(2100, 3, 1, 0, 0)}) {
    jststamp t = jst_stamp(m);
    EXPECT_EQ(jst_minutes(t.year, t.month, t.day, t.hour, t.minute), m) << t.year << "-" << t.month << "-" << t.day;
  }
  EXPECT_EQ(jst_minutes(2000, 1, 1, 0, 0), 0);
  EXPECT_EQ(jst_minutes(2000, 1, 2, 0, 0), 24 * 60);
  EXPECT_EQ(jst_minutes(2025, 2, 29, 0, 0), -1);
}

TEST(period, a_gap_between_parts_counts_nothing) {
  contestrules r;
  ASSERT_TRUE(rules_setprd(r, "202608011200-202608011500,202608011800-202608012100"));
  int64_t gap = jst_minutes(2026, 8, 1, 16, 0);
  EXPECT_EQ(period_place(r, gap), periodplace::between);
  EXPECT_FALSE(period_holds(r, gap));
  EXPECT_EQ(show(period_text(r, gap)), show("開始 18:00"));
  EXPECT_TRUE(period_holds(r, jst_minutes(2026, 8, 1, 18, 30)));
}

TEST(period, unreadable_values_leave_no_period) {
  for (const char* bad : {"2026042521-202604262100", "202604262100-202604252100", "202602302100-202603012100",
                          "202604252100-202604262100,202604252200-202604262300", "X"}) {
    SCOPED_TRACE(bad);
    contestrules r;
    EXPECT_FALSE(rules_setprd(r, bad));
    EXPECT_TRUE(r.period.empty());
    EXPECT_TRUE(period_holds(r, 0));
  }
}

TEST(listfile, words_one_a_line_sorted_and_once) {
  exchrules r;
  rules_parselist(r, "# the contest's own list\r\n;comment\r\n13 東京都\r\n02\r\n\r\n  13\r\nTOOLONGWORD\r\n１３\r\n101\x1A");
  EXPECT_EQ(r.listed, (std::vector<std::string>{"02", "101", "13"}));
}

TEST_F(cfgfixture, the_rule_keys_fill_the_rules) {
  dir.write("KOBMULT.TXT", "13\n14\n");
  ASSERT_EQ(read("MLT=@KOBMULT.TXT\nSUF=PLMH\nNSH=99A\nMLG=1\nIVP=1\nPRD=202604252100-202604262100\n"
                 "CTG=XMAH:電信電話　シングルオペ　オールバンド\nCTG=CMAH:電信　シングルオペ\n"),
            0);
  EXPECT_EQ(cfg.rules.exch.kinds, static_cast<unsigned>(ml_file));
  EXPECT_EQ(rules_loadlist(cfg.rules.exch, tm.m, dir.path), 2);
  EXPECT_EQ(cfg.rules.exch.suffixes, "PLMH");
  EXPECT_EQ(cfg.rules.exch.shape, "99A");
  EXPECT_EQ(cfg.rules.exch.guess, 1);
  EXPECT_EQ(cfg.rules.exch.ivp, 1);
  ASSERT_EQ(cfg.rules.period.size(), 1u);
  ASSERT_EQ(cfg.rules.categories.size(), 2u);
  EXPECT_EQ(cfg.rules.categories[0].code, "XMAH");
  EXPECT_EQ(show(cfg.rules.categories[1].name), show("電信　シングルオペ"));
  EXPECT_TRUE(exch_check(cfg.rules.exch, "13M").ok);
  EXPECT_EQ(show(exch_check(cfg.rules.exch, "12M").why), show("無効なナンバー: 12 は一覧(KOBMULT.TXT)にありません (一覧は推定)"));
}

TEST_F(cfgfixture, a_missing_list_file_turns_the_list_off_with_its_line) {
  ASSERT_EQ(read("MLT=@NONE.TXT\nPRD=tomorrow\n"), 0);
  EXPECT_NE(screen(0, 24).find(testing::utf(u8"PRD=tomorrow はコンテスト期間として読めません")), std::string::npos) << screen(0, 24);
  EXPECT_EQ(rules_loadlist(cfg.rules.exch, tm.m, dir.path), -1);
  EXPECT_NE(screen(0, 24).find(testing::utf(u8"読込失敗")), std::string::npos);
  EXPECT_FALSE(exch_checked(cfg.rules.exch));
}

}  // namespace
}  // namespace kob
