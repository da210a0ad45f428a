// The kana-to-key table against the JIS kana layout that KANA lock types: each kana gives back
// a character printed on the key that typed it.
#include "term/kanamap.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/keytables.h"
#include "support/text.h"

namespace kob {
namespace {

TEST(kanamap, every_kana_of_the_layout_gives_a_character_of_its_own_key) {
  const std::string keys = "1234567890-^\\qwertyuiop@[asdfghjkl;:]zxcvbnm,./_";
  std::set<int> reached;
  for (char base : keys) {
    for (bool shift : {false, true}) {
      SCOPED_TRACE(std::string("key ") + base + (shift ? " with SHIFT" : ""));
      uint8_t kana = keytab::kana_for(base, shift);
      ASSERT_NE(kana, 0);
      reached.insert(kana);
      uint8_t ch = kanamap(kana);
      if (kana == 0xA8 || kana == 0xDB) {  // ｨ and ﾛ have no entry
        EXPECT_EQ(ch, 0);
        continue;
      }
      bool shifted = false;
      EXPECT_EQ(keytab::jis_base(static_cast<char>(ch), shifted), base)
          << testing::show(std::string(1, static_cast<char>(kana))) << " gave '" << static_cast<char>(ch) << "'";
      EXPECT_FALSE(ch >= 'a' && ch <= 'z') << "letters come as capitals";
    }
  }
  EXPECT_EQ(reached.size(), 63u) << "every half-width kana from 0xA1 to 0xDF is on a key";
}

TEST(kanamap, bytes_that_are_not_kana_have_no_entry) {
  for (int b : {0x00, 0x20, 0x41, 0x7F, 0x80, 0xA0, 0xE0, 0xFF}) {
    SCOPED_TRACE(b);
    EXPECT_EQ(kanamap(static_cast<uint8_t>(b)), 0);
  }
}

}  // namespace
}  // namespace kob
