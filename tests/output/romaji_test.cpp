// Half-width kana as romaji for the ASCII fields of the ADIF file.
#include <gtest/gtest.h>

#include "output/romaji.h"
#include "support/text.h"

namespace kob {
namespace {

TEST(romaji_of, hepburn_with_voicing_small_kana_and_capitals) {
  struct row {
    const char* kana;
    const char* want;  // "-": no rule
  } rows[] = {
      {"ﾀﾛｳ", "Tarou"},
      {"ﾔﾏﾀﾞ ﾀﾛｳ", "Yamada Tarou"},
      {"ｼﾝｲﾁ", "Shin'ichi"},
      {"ｹﾝﾔ", "Ken'ya"},
      {"ｼﾞｭﾝｺ", "Junko"},
      {"ｷｮｳｺ", "Kyouko"},
      {"ﾁｬｺ", "Chako"},
      {"ﾎｯｶｲﾄﾞｳ", "Hokkaidou"},
      {"ﾏｯﾁｬﾝ", "Matchan"},
      {"ﾊﾟﾊﾟ", "Papa"},
      {"ﾌｧﾐﾘｰ", "Famirii"},
      {"ｳﾞｨｵﾗ", "Viora"},
      {"ｦ", "O"},
      {"JA1 ﾀﾛｳ", "JA1 Tarou"},
      {"ＪＡ１", "JA1"},
      {"", ""},
      {"山田", "-"},
      {"ﾀﾛｳ｡", "-"},
      {"ﾞ", "-"},
      {"ﾀﾛｳ\x01", "-"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(testing::show(r.kana));
    std::optional<std::string> got = romaji_of(r.kana);
    EXPECT_EQ(got.value_or("-"), r.want);
  }
}

}  // namespace
}  // namespace kob
