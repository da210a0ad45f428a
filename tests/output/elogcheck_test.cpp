// The electronic log's check: a sendable R2.1 file passes, and each fault the JARL's receiving
// program refuses is named on its line with what to change.
#include <gtest/gtest.h>

#include "output/elogcheck.h"
#include "output/elogscreen.h"
#include "output/outfixture.h"
#include "support/text.h"

namespace kob {
namespace {

// A summary and log sheet as the JARL's format gives them, filled in: lines 1 to 28.
const std::string sendable =
    "<SUMMARYSHEET VERSION=R2.1>\r\n"                                  // 1
    "<CONTESTNAME>ALL JAコンテスト</CONTESTNAME>\r\n"                  // 2
    "<CATEGORYCODE>XMA</CATEGORYCODE>\r\n"                             // 3
    "<CALLSIGN>JA1ZZZ</CALLSIGN>\r\n"                                  // 4
    "<SCORE BAND=7MHz>2,2,1</SCORE>\r\n"                               // 5
    "<SCORE BAND=14MHz>1,1,1</SCORE>\r\n"                              // 6
    "<SCORE BAND=TOTAL>3,3,2</SCORE>\r\n"                              // 7
    "<TOTALSCORE>6</TOTALSCORE>\r\n"                                   // 8
    "<ADDRESS>〒100-0001 東京都千代田区\r\n千代田1-1</ADDRESS>\r\n"   // 9, 10
    "<NAME>見本 太郎</NAME>\r\n"                                       // 11
    "<EMAIL>ja1zzz@example.jp</EMAIL>\r\n"                             // 12
    "<POWER>50W</POWER>\r\n"                                           // 13
    "<OATH>私は、JARL制定のコンテスト規約および電波法令にしたがい\r\n" // 14
    "運用した結果、ここに提出するサマリーシートおよびログシートなどが事\r\n"
    "実と相違ないものであることを、私の名誉において誓います。</OATH>\r\n"
    "<DATE>2027年1月2日</DATE>\r\n"                                    // 17
    "<SIGNATURE>見本 太郎</SIGNATURE>\r\n"                             // 18
    "</SUMMARYSHEET>\r\n"                                              // 19
    "<LOGSHEET TYPE=KOB>\r\n"                                          // 20
    "DATE(JST) TIME BAND MODE CALLSIGN SENTNo RCVNo MULT PTS\r\n"      // 21
    "2026-04-25 21:00 7 CW JA1AAA 599 10M 599 13M 13 1\r\n"            // 22
    "2026-04-25 21:01 7 CW JA2BBB 599 10M 599 13M - 1\r\n"             // 23
    "2026-04-25 21:02 7 CW JA2BBB 599 10M 599 13M - 0\r\n"             // 24
    "2026-04-25 21:10 14 SSB JA3CCC/1 59 10M 59 25H 25 1\r\n"          // 25
    "</LOGSHEET>\r\n";                                                 // 26

std::string replaced(std::string s, std::string_view from, std::string_view to) {
  size_t at = s.find(from);
  EXPECT_NE(at, std::string::npos) << testing::show(std::string(from));
  // The guard is needed because std::string::replace throws when it is given npos as its position.
  if (at != std::string::npos) s.replace(at, from.size(), to);
  return s;
}

// Default rules name no category codes, power limits or contest period, so what is tested here is
// the format and the score alone.
TEST(elog_check, a_filled_in_file_can_be_sent) {
  EXPECT_TRUE(elog_check(sendable, {}).empty());
  // The same text with bare line feeds must pass as well, so a line's end may not depend on the
  // carriage return.
  std::string lf = sendable;
  lf.erase(std::remove(lf.begin(), lf.end(), '\r'), lf.end());
  EXPECT_TRUE(elog_check(lf, {}).empty());
  EXPECT_EQ(elog_verdict(0), "JARLの受付規則に照らして、このまま送れます");
}

// Each row changes the passing file in a way that must give exactly one finding. A change that
// upsets a second rule, such as the sum of the points, would break the count even if the expected
// finding is there.
TEST(elog_check, each_fault_is_named_on_its_line) {
  elogrules rules;
  rules.codes = {"XMA", "XM7", "FMA"};
  // The 50W of the unchanged file stays under XMA's 100, so the other rows raise no power finding.
  // The power row switches the code to FMA as well, where 20W is over the limit of 10.
  rules.limits = {{"XMA", 100}, {"FMA", 10}};
  struct row {
    const char* fault;
    std::string file;
    // Zero marks a finding that has no line to point at: a required tag, the summary or the log
    // sheet is absent altogether.
    int line;
    // Only a part of the finding's text, searched for anywhere in it, so wording around it can
    // change without touching the table.
    const char* says;
  } rows[] = {
      {"an older version", replaced(sendable, "R2.1>", "R2.0>"), 1, "VERSION=R2.1 にして下さい"},
      {"a placeholder left", replaced(sendable, "見本 太郎</NAME>", "局免許者の氏名（社団の名称）</NAME>"), 11,
       "<NAME> が見本の文「局免許者の氏名（社団の名称）」のまま"},
      {"the R1.0 date placeholder", replaced(sendable, "2027年1月2日", "申請日付を記載"), 17, "<DATE> が見本の文"},
      {"a required tag missing", replaced(sendable, "<POWER>50W</POWER>\r\n", ""), 0, "<POWER> がありません"},
      {"an empty tag", replaced(sendable, "ja1zzz@example.jp", ""), 12, "<EMAIL> が空です"},
      {"no e-mail address", replaced(sendable, "ja1zzz@example.jp", "ja1zzz.example.jp"), 12,
       "電子メールアドレスではありません"},
      {"a full-width call", replaced(sendable, "<CALLSIGN>JA1ZZZ", "<CALLSIGN>ＪＡ１ＺＺＺ"), 4,
       "<CALLSIGN> は半角の英数字と / で"},
      {"the code's placeholder, with the contest's codes", replaced(sendable, ">XMA<", ">参加部門種目コード<"), 3,
       "(KOBEMAIL.CFG の Ecc=) [XMA XM7 FMA]を書いて下さい"},
      {"a code the contest lacks", replaced(sendable, ">XMA<", ">XYZ<"), 3, "XYZ はこのコンテストにありません (XMA XM7 FMA)"},
      {"power above the category's", replaced(replaced(sendable, ">XMA<", ">FMA<"), "50W", "20W"), 13,
       "上限 10W を超えています"},
      {"power not in watts", replaced(sendable, "50W", "５０Ｗ"), 13, "50W のように数字とWで"},
      {"report and number joined", replaced(sendable, "JA1AAA 599 10M 599 13M", "JA1AAA 59910M 59913M"), 22,
       "送信RSTとナンバーの間に空白を入れて下さい (59910M → 599 10M)"},
      {"a phone report joined", replaced(sendable, "59 25H 25 1", "5925H - 25 1"), 25,
       "受信RSTとナンバーの間に空白を入れて下さい (5925H → 59 25H)"},
      {"a report of one digit", replaced(sendable, "JA3CCC/1 59 10M", "JA3CCC/1 5 10M"), 25, "送信RSTは2桁か3桁"},
      {"fewer than nine fields", replaced(sendable, "JA2BBB 599 10M 599 13M - 1", "JA2BBB 59910M 59913M"), 23,
       "項目が 7 個しかありません"},
      {"a full-width letter in a line", replaced(sendable, "JA3CCC/1", "JA3CCC／1"), 25, "半角英数字と記号だけで"},
      {"a tab between fields", replaced(sendable, "21:01 7", "21:01\t7"), 23, "タブではなく半角の空白で"},
      {"a band the JARL lacks", replaced(sendable, "21:10 14 SSB", "21:10 6 SSB"), 25, "バンド 6 はJARLの形式にありません"},
      {"an impossible date", replaced(sendable, "2026-04-25 21:00", "2026-02-30 21:00"), 22, "日付は 2026-04-25 の形で"},
      {"a claimed score the sheet does not give", replaced(sendable, "<TOTALSCORE>6<", "<TOTALSCORE>9<"), 8,
       "(得点 3 × マルチ 2 = 6) と違います"},
      {"no log sheet", sendable.substr(0, sendable.find("<LOGSHEET")), 0, "<LOGSHEET> で始まるログシートがありません"},
      {"no summary", sendable.substr(sendable.find("<LOGSHEET")), 0, "<SUMMARYSHEET VERSION=R2.1> で始まる"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.fault);
    std::vector<elogfinding> found = elog_check(r.file, rules);
    // ASSERT leaves the whole test, not just this row, so the rows after a wrong count are not
    // tried. It also guards the reads of found[0] below, and the message tests for an empty list
    // before it takes the first finding.
    ASSERT_EQ(found.size(), 1u) << testing::show(found.empty() ? "" : elog_finding_text(found[0]));
    EXPECT_EQ(found[0].line, r.line);
    EXPECT_NE(found[0].text.find(r.says), std::string::npos) << testing::show(found[0].text);
  }
}

// The contest period and the coefficient are checked apart: the first call has a period and no
// coefficient, the later ones a coefficient and default rules.
TEST(elog_check, the_contest_period_and_field_days_coefficient) {
  elogrules rules;
  // Both ends are written like the sheet's own date and time. The contact at 21:00, exactly on the
  // start, is accepted, those at 21:01 and 21:02 lie within, and the one at 21:10 is the single
  // finding.
  rules.period = {{"2026-04-25 21:00", "2026-04-25 21:05"}};
  std::vector<elogfinding> found = elog_check(sendable, rules);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].line, 25);
  EXPECT_NE(found[0].text.find("コンテスト期間 (2026-04-25 21:00 - 2026-04-25 21:05) の外です"), std::string::npos);

  // The coefficient multiplies the product: 3 points by 2 multipliers by 2 gives 12. The claim of
  // 6, right without the tag, is now a finding until it is raised to 12.
  std::string fd = replaced(sendable, "<ADDRESS>", "<FDCOEFF>2</FDCOEFF>\r\n<ADDRESS>");
  EXPECT_EQ(elog_check(fd, {}).size(), 1u);  // 6 claimed, 12 due
  EXPECT_TRUE(elog_check(replaced(fd, "<TOTALSCORE>6<", "<TOTALSCORE>12<"), {}).empty());
}

// The rules of the contest's definition: its categories, its period to its last minute, and a
// contact with an invalid number listed, a fault only where it claims points or a multiplier.
TEST(elog_check, the_definitions_rules_and_the_invalid_contacts) {
  cfgdata cfg;
  // Sets the list that the received numbers are looked up in. The 13M and 25H of the unchanged
  // file pass against it, while 99 has no entry.
  ASSERT_TRUE(rules_setmlt(cfg.rules.exch, "PREF"));
  cfg.rules.exch.suffixes = "PLMH";
  ASSERT_TRUE(rules_setprd(cfg.rules, "202604252100-202604262100"));
  // The text before the colon becomes the code that elog_rules hands on; the name after it does
  // not appear in the codes.
  rules_addctg(cfg.rules, "XMA:電信電話　マルチオペ");
  elogrules rules = elog_rules(cfg);
  EXPECT_EQ(rules.codes, std::vector<std::string>{"XMA"});
  ASSERT_TRUE(rules.period);
  EXPECT_EQ(rules.period->first, "2026-04-25 21:00");
  // The definition's end, 21:00, is itself outside the contest, so the last minute allowed is
  // 20:59.
  EXPECT_EQ(rules.period->second, "2026-04-26 20:59");
  EXPECT_TRUE(elog_check(sendable, rules).empty());

  std::string zero = replaced(sendable, "599 13M - 0", "599 99M - 0");
  std::vector<elogfinding> found = elog_check(zero, rules);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_TRUE(found[0].note);
  // Notes are in the list of findings but not in the count of faults: one finding here, no fault.
  EXPECT_EQ(elog_faults(found), 0u);
  EXPECT_EQ(testing::show(elog_finding_text(found[0])),
            testing::show("24行目: 注: 無効なナンバー: 99 は都府県支庁番号にありません (0 点で記載済み)"));

  found = elog_check(replaced(sendable, "599 13M - 1", "599 99M - 1"), rules);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_FALSE(found[0].note);
  EXPECT_EQ(found[0].line, 23);
  EXPECT_EQ(elog_faults(found), 1u);
}

// An R1.0 file is not refused for its version, as the R2.0 one in the table above is. The
// summary's SCORE lines still describe the old sheet and raise nothing: only the claimed total has
// to agree with the log lines.
TEST(elog_check, an_r1_draft_is_checked_for_its_tags_and_its_score) {
  std::string r1 = replaced(sendable, "R2.1>", "R1.0>");
  size_t at = r1.find("DATE(JST)");
  // The head line goes too, since the cut starts at its first word and ends before the closing
  // tag. The second contact leaves its multiplier field empty, so the sheet gives 2 points by 1
  // multiplier.
  r1.replace(at, r1.find("</LOGSHEET>") - at,
             "04,25,21:00J,JA1AAA,59910M,59913M,13,7,CW,1,\r\n04,25,21:01J,JA2BBB,59910M,59913M,,7,CW,1,\r\n");
  EXPECT_EQ(elog_check(r1, {}).size(), 1u);  // 2 points by 1 multiplier
  EXPECT_TRUE(elog_check(replaced(r1, "<TOTALSCORE>6<", "<TOTALSCORE>2<"), {}).empty());
}

struct elogcheck_f19 : ::testing::Test, testing::outworld {};

// Exports the same log twice, before and after the station's items are filled in, and checks the
// written file each time. Whatever the second check still reports comes from the log and not from
// the settings.
TEST_F(elogcheck_f19, what_f19_writes_passes_once_kobemail_cfg_is_filled_in) {
  add_small_log();
  // A contact on 50 MHz adds no finding of its own; the band 6 reported below belongs to the small
  // log.
  add_contact({"JA9III", "", "12200207", "50", "SSB", "5913M", "27M", "", "C"});
  ASSERT_EQ(f19({"9"}), "");
  std::vector<elogfinding> found = elog_check_file(out + "L.R2", {});
  std::vector<std::string> texts;
  std::string all;
  // The comma keeps both steps in the loop's one statement and in order: texts.back() is the text
  // just pushed. The joined string only serves the failure message.
  for (const elogfinding& f : found) texts.push_back(elog_finding_text(f)), all += testing::show(texts.back()) + "\n";
  // The placeholders of the required items and the contact on no band.
  ASSERT_EQ(texts.size(), 7u) << all;
  EXPECT_NE(texts[0].find("3行目: <CATEGORYCODE> が見本の文"), std::string::npos);
  // Findings come in the order of the file, so the log sheet's one follows the six placeholders of
  // the summary.
  EXPECT_NE(texts[6].find("バンド 6 はJARLの形式にありません"), std::string::npos);

  fill_kobemail();
  std::filesystem::remove(out + "L.KHZ");
  ASSERT_EQ(f19({"9"}), "");
  found = elog_check_file(out + "L.R2", {});
  ASSERT_EQ(found.size(), 1u);
  EXPECT_NE(found[0].text.find("バンド 6"), std::string::npos);
}

}  // namespace
}  // namespace kob
