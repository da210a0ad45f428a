// The twelve multiplier rules and the validity flag of CCC=.
#include <gtest/gtest.h>

#include <string>

#include "logstore/multkey.h"

namespace kob {
namespace {

struct keycase {
  int mmd;
  const char* rcvd;
  const char* call;
  const char* key;  // 8 bytes
  const char* flags;  // the flag for CCC= 0, 1, 2
};

TEST(multkey, every_rule_with_every_flag_setting) {
  const keycase cases[] = {
      {0, "1301M", "JA1ABC", "        ", "11 "},
      {1, "100110M", "JA1ABC", "1001    ", "111"},
      {1, "12", "JA1ABC", "        ", "11 "},
      {1, "123  ", "JA1ABC", "        ", "11 "},
      {2, "59913005", "JA1ABC", "13005   ", "111"},
      {2, "599", "JA1ABC", "        ", "11 "},
      {3, "1301M", "JA1ABC", "1301M   ", "111"},
      {3, "ABCDEFGHIJKLM", "JA1ABC", "ABCDEFGH", "111"},
      {3, "", "JA1ABC", "        ", "1  "},
      {3, " 13", "JA1ABC", " 13     ", "1  "},
      {4, "13M", "JA1ABC", "13      ", "111"},
      {4, "13 ", "JA1ABC", "1       ", "111"},
      {4, "13　", "JA1ABC", "1       ", "111"},
      {5, "1301KW", "JA1ABC", "130     ", "111"},
      {5, "10H", "JA1ABC", "        ", "11 "},
      {5, "1234TARO", "JA1ABC", "1       ", "111"},
      {5, "12KW5", "JA1ABC", "        ", "11 "},
      {6, "1301TARO", "JA1ABC", "1301    ", "111"},
      {6, "M13", "JA1ABC", "        ", "11 "},
      {7, "1301M", "JA1ABC", "JA1     ", "111"},
      {7, "", "JA1ABC", "JA1     ", "1 1"},
      {8, "1301M", "JA1ABC", "JA      ", "111"},
      {9, "1301M", "JA1ABC", "C       ", "111"},
      {9, "1301M", "JA1AB", "B       ", "111"},
      {9, "1301M", "", "        ", "11 "},
      {10, "110101", "JA1ABC", "1101    ", "111"},
      {10, "1", "JA1ABC", "        ", "11 "},
      {11, "591301", "JA1ABC", "1301    ", "111"},
      {11, "12345678901", "JA1ABC", "34567890", "111"},
      {12, "1301M", "JA1ABC", "        ", "11 "},
      {-1, "1301M", "JA1ABC", "        ", "11 "},
  };
  for (const keycase& c : cases) {
    for (int ccc = 0; ccc <= 2; ++ccc) {
      SCOPED_TRACE("MMD=" + std::to_string(c.mmd) + " CCC=" + std::to_string(ccc) + " [" + c.rcvd + "]");
      multkeyval v = multkey(c.mmd, ccc, c.rcvd, c.call);
      EXPECT_EQ(v.key(), c.key);
      EXPECT_EQ(v.flag(), c.flags[ccc] == '1' ? '1' : ' ');
    }
  }
}

TEST(multkey, the_key_never_splits_a_double_byte_character) {
  // "ＡＢＣＤ" is 8 bytes; with a single byte in front the fourth character would be cut in two.
  multkeyval v = multkey(3, 2, "1ＡＢＣＤ", "JA1ABC");
  EXPECT_EQ(std::string(v.key()), std::string("1ＡＢＣ") + " ");
}

TEST(multkey, out_of_range_ccc_counts_as_two) {
  EXPECT_EQ(multkey(1, 7, "12", "JA1ABC").flag(), ' ');
  EXPECT_EQ(multkey(1, 7, "1201", "JA1ABC").flag(), '1');
}

}  // namespace
}  // namespace kob
