// Macro expansion of the CW memories over the cases an operator meets.
#include <gtest/gtest.h>

#include <string>

#include "cw/cwexpand.h"
#include "support/contact.h"

namespace kob {
namespace {

logrec qso(std::string_view call, std::string_view portable) {
  logrec r = testing::contact(call, "7", "CW", "", "");
  r.set(f_portable, portable);
  r.set(f_hisrst, "599");
  r.set(f_sentno, "1007M");
  r.set(f_name, "TARO");
  return r;
}

TEST(CwExpand, MacrosEscapesAndEnds) {
  cwdefined defined{"!C_&H41^/", "W", "TEST_DE_JA1ZZZ", "", "ZED"};
  logrec line = qso("JA1ABC", "3");
  logrec longcall = qso("JA1ABCDEF", "10");
  logrec blankport = qso("JH1XYZ", "");
  struct row {
    const char* name;
    const logrec* line;
    int logcount;
    std::string text;
    std::string sent;
  } rows[] = {
      {"no line: !C is two characters", nullptr, 0, "!C", "!C"},
      {"no line: ! at the end is a character", nullptr, 0, "AB!", "AB!"},
      {"&H41 is A", nullptr, 0, "&H41", "A"},
      {"&h0D is CR", nullptr, 0, "&h0D", "\r"},
      {"&H takes two digits at most", nullptr, 0, "&H414", "A4"},
      {"&H with one digit eats four characters", &line, 0, "&H4ZX", "\x04X"},
      {"&H without a digit sends nothing and eats four", nullptr, 0, "&HZZAB", "AB"},
      {"&H at the very end ends the scan", nullptr, 0, "AB&H", "AB"},
      {"&H with one digit at the end", nullptr, 0, "AB&H5", "AB\x05"},
      {"& alone is a character", nullptr, 0, "R&R &", "R&R &"},
      {"/ is CR, ^/ a slash", nullptr, 0, "A/B^/C", "A\rB/C"},
      {"_ is a space, ^_ an underscore", nullptr, 0, "CQ_^_", "CQ _"},
      {"^ at the end ends the scan", nullptr, 0, "AB^", "AB"},
      {"^^ and ^! and ^&", &line, 0, "^^^!^&H41", "^!&H41"},
      {"! at the end ends the scan", &line, 0, "TU!", "TU"},
      {"!C !R !N !O", &line, 0, "!C_!R!N_!O", "JA1ABC 5991007M TARO"},
      {"!B pads to three digits", &line, 6, "!B", "007"},
      {"!B with 999 logged", &line, 999, "!B", "1000"},
      {"!b cut numbers", &line, 6, "!b", "TTB"},
      {"!r !n cut numbers", &line, 0, "!r!n", "5NNATTBM"},
      {"!c cuts digits of the call", &line, 0, "!c", "JAAABC"},
      {"call cut to six columns", &longcall, 0, "!C", "JA1ABC"},
      {"!P with a portable", &line, 0, "!C!P", "JA1ABC/3"},
      {"!P with an empty portable", &blankport, 0, "!C!P", "JH1XYZ"},
      {"!p with portable 10", &longcall, 0, "!p", "/AT"},
      {"!p with an empty portable", &blankport, 0, "!p", ""},
      {"!X inserts R0X= with spaces", &line, 0, "DE_!X", "DE TEST DE JA1ZZZ"},
      {"!x lower case too", &line, 0, "!x", "TEST DE JA1ZZZ"},
      {"!Z takes R0Z= literally but for _", &line, 0, "!Z", "ZED"},
      {"defined strings are not expanded", &line, 0, "!V", "!C &H41^/"},
      {"!W and !Y", &line, 0, "!W!Y.", "W."},
      {"unknown macro sends nothing", &line, 0, "A!QB", "AB"},
      {"kana pass unchanged", &line, 0, "ｱﾘｶﾞﾄ", "ｱﾘｶﾞﾄ"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(cw_expand(defined, r.line, r.logcount, r.text), r.sent);
  }
}

TEST(CwExpand, FieldsAreCutAtCharactersAndTrimmed) {
  logrec line = qso("JA1ABC", "");
  line.set(f_name, "ﾀﾛｳ  ");
  line.set(f_sentno, "599 12    ");
  // The name is cut to 12 columns: the kanji that would be split there becomes a blank.
  logrec kanji = qso("JA1ABC", "");
  kanji.set(f_name, "ABCDEFGHIJK太郎");
  cwdefined none;
  EXPECT_EQ(cw_expand(none, &line, 0, "!O|!N|"), "ﾀﾛｳ|599 12|");
  EXPECT_EQ(cw_expand(none, &kanji, 0, "!O|"), "ABCDEFGHIJK|");
}

TEST(CwExpand, MemoryTextAfterTheFirstBar) {
  struct row {
    const char* memory;
    const char* sent;
  } rows[] = {
      {"CQ|CQ_CQ_TEST_DE_!X", "CQ_CQ_TEST_DE_!X"},
      {"TU_QRZ?   ", "TU_QRZ?"},
      {"A|B|C  ", "B|C"},
      {"|", ""},
      {"", ""},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.memory);
    EXPECT_EQ(cw_memtext(r.memory), r.sent);
  }
}

}  // namespace
}  // namespace kob
