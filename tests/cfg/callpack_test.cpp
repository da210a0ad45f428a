// The packed call key: values, word order, lower case and unknown characters, round trips.
#include "cfg/callpack.h"

#include <gtest/gtest.h>

namespace kob {
namespace {

TEST(callpack, words_are_base_40_with_the_first_three_characters_high) {
  // J=20, A=11, 1=2 / Z=36, Z=36, Z=36
  uint32_t p = callpack("JA1ZZZ");
  EXPECT_EQ(callpack_high(p), 20 * 1600 + 11 * 40 + 2);
  EXPECT_EQ(callpack_low(p), 36 * 1600 + 36 * 40 + 36);
  EXPECT_EQ(callpack("      "), 0u);
}

TEST(callpack, character_values) {
  struct row { char c; int v; } rows[] = {
      {' ', 0}, {'0', 1}, {'9', 10}, {'A', 11}, {'Z', 36}, {'a', 11}, {'z', 36},
      {'[', 37}, {'{', 37}, {'/', 0}, {'-', 0}, {'@', 0}, {'`', 0}, {'\x82', 0}, {'\xFC', 0}};
  for (const row& r : rows) {
    SCOPED_TRACE(std::string(1, r.c));
    EXPECT_EQ(callpack_value(static_cast<uint8_t>(r.c)), r.v);
  }
}

TEST(callpack, unpack_gives_the_capital_alphabet_and_blanks) {
  struct row { const char* call; const char* back; } rows[] = {
      {"JA1ZZZ", "JA1ZZZ"},
      {"ja1abc", "JA1ABC"},   // lower case comes back in capitals
      {"JA1/AB", "JA1 AB"},   // "/" is lost
      {"JA[{AB", "JA  AB"},   // 37 unpacks as a blank
      {"JH1", "JH1   "},      // a short call counts as blank-padded
      {"7K4XYZ9", "7K4XYZ"},  // only six characters are packed
      {"\x82\xA0" "ABCD", "  ABCD"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.call);
    EXPECT_EQ(callunpack(callpack(r.call)), r.back);
  }
  EXPECT_EQ(callpack("ja1abc"), callpack("JA1ABC"));
}

TEST(callpack, order_is_the_order_of_the_calls) {
  EXPECT_LT(callpack("JA1AAA"), callpack("JA1AAB"));
  EXPECT_LT(callpack("JA1ZZZ"), callpack("JA2AAA"));
  EXPECT_LT(callpack("9ZZZZZ"), callpack("AAAAAA"));
}

TEST(callpack, any_word_unpacks_within_the_alphabet) {
  // Words above 39*1600+39*40+39 never come from callpack but may come from a damaged file.
  EXPECT_EQ(callunpack_word(0xFFFF), callunpack_word(0xFFFF % 64000));
  for (uint32_t w : {0u, 39u, 63999u, 64000u, 65535u}) {
    std::string s = callunpack_word(static_cast<uint16_t>(w));
    ASSERT_EQ(s.size(), 3u);
    for (char c : s) EXPECT_TRUE(c == ' ' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'));
  }
}

}  // namespace
}  // namespace kob
