// The electronic log: the call in ASCII, the tag lines with their placeholders, what scores.
#include <gtest/gtest.h>

#include "output/emaillog.h"
#include "output/outfixture.h"
#include "support/text.h"

namespace kob {
namespace {

TEST(email_call, full_width_ascii_becomes_ascii_and_the_rest_is_marked) {
  struct row {
    const char* cal;
    const char* call;
  } rows[] = {
      {"ＪＡ１ＺＺＺ", "JA1ZZZ"},
      {"ＪＡ１ＺＺＺ／１", "JA1ZZZ/1"},
      {"JA1ZZZ", "JA1ZZZ"},
      {"ｊａ１ｚｚｚ", "ja1zzz"},
      {"ＪＡ１　ＺＺＺ", "JA1 ZZZ"},
      {"ＪＡ１・ＺＺＺ", "JA1?ZZZ"},  // no ASCII form: a mark the operator sees
      {"ＪＡ１漢", "JA1?"},
      {"ｱJA", "ｱJA"},  // single bytes stay
      {"", ""},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(testing::show(r.cal));
    EXPECT_EQ(email_call(r.cal), r.call);
  }
}

struct email : ::testing::Test, testing::outworld {
  std::string lines(const std::string& s, std::string_view tag) {
    std::string out;
    for (size_t i = s.find(tag); i != std::string::npos; i = s.find(tag, i + 1))
      out += s.substr(i, s.find('\n', i) - i + 1);
    return out;
  }
};

TEST_F(email, an_empty_item_leaves_its_line_out_and_a_missing_one_keeps_the_placeholder) {
  add_small_log();
  k.cfg.email[e_te] = "";
  k.cfg.email[e_ad] = "東京都 1-2-3";
  k.cfg.email[e_em] = "ja1zzz@example.net %s%d";
  EXPECT_EQ(f19({"4"}), "");
  std::string s = file("JARL_LOG.TXT");
  EXPECT_EQ(s.find("<TEL>"), std::string::npos);
  EXPECT_NE(s.find("<ADDRESS>東京都 1-2-3</ADDRESS>\r\n"), std::string::npos);
  EXPECT_NE(s.find("<EMAIL>ja1zzz@example.net %s%d</EMAIL>\r\n"), std::string::npos);
  EXPECT_NE(s.find("<NAME>局免許者の氏名（社団の名称）</NAME>\r\n"), std::string::npos);
}

TEST_F(email, the_category_code_set_and_the_date_of_writing_fill_their_tags) {
  add_small_log();
  EXPECT_EQ(f19({"4"}), "");
  std::string s = file("JARL_LOG.TXT");
  EXPECT_NE(s.find("<CATEGORYCODE>参加部門種目コードナンバー</CATEGORYCODE>\r\n"), std::string::npos);
  EXPECT_NE(s.find("<DATE>2026年12月20日</DATE>\r\n"), std::string::npos);
  k.cfg.email[e_cc] = "XMA";
  rules_addctg(k.cfg.rules, "XMA:電信電話部門シングルオペ全バンド");
  EXPECT_EQ(f19({"4"}), "");
  s = file("JARL_LOG.TXT");
  EXPECT_NE(s.find("<CATEGORYCODE>XMA</CATEGORYCODE>\r\n"), std::string::npos);
  EXPECT_NE(s.find("<CATEGORYNAME>電信電話部門シングルオペ全バンド</CATEGORYNAME>\r\n"), std::string::npos);
}

TEST_F(email, without_points_there_is_no_score_and_no_log_line) {
  k.cfg.ken = "party";
  add_small_log();
  EXPECT_EQ(f19({"4"}), "");
  std::string s = file("JARL_LOG.TXT");
  EXPECT_EQ(lines(s, "<SCORE"), "<SCORE BAND=TOTAL>0,0,0</SCORE>\r\n");
  EXPECT_NE(s.find("<TOTALSCORE>0</TOTALSCORE>"), std::string::npos);
  EXPECT_NE(s.find("<LOGSHEET TYPE=KOB>\r\n</LOGSHEET>\r\n"), std::string::npos);
}

TEST_F(email, a_band_without_points_has_no_score_line_and_multipliers_follow_ccc) {
  k.cfg.amp.fill(0);  // phone contacts are worth nothing
  k.cfg.ccc = 1;      // no multiplier pass: every scoring contact with a key counts
  add_small_log();
  EXPECT_EQ(f19({"4"}), "");
  std::string s = file("JARL_LOG.TXT");
  EXPECT_EQ(lines(s, "<SCORE"),
            "<SCORE BAND=7MHz>2,2,2</SCORE>\r\n<SCORE BAND=21MHz>1,1,1</SCORE>\r\n"
            "<SCORE BAND=TOTAL>3,3,3</SCORE>\r\n");
  EXPECT_NE(s.find("<TOTALSCORE>9</TOTALSCORE>"), std::string::npos);
  EXPECT_EQ(s.find("SSB"), std::string::npos);
}

}  // namespace
}  // namespace kob
