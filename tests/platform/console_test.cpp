// The console interpreter: text, wrap, scrolling and escape sequences into the text screen.
#include <gtest/gtest.h>

#include "platform/sjis.h"
#include "platform/testing/fakes.h"
#include "support/text.h"

namespace kob {
namespace {

TEST(console, writes_shift_jis_text_and_positions) {
  testing::testmachine t;
  t.m.con.write("\x1b[3;5fＫＯＢ ok");
  EXPECT_EQ(t.row(2).substr(0, 4), "    ");
  EXPECT_EQ(t.row(2).substr(4, 9 + 3), testing::utf(u8"ＫＯＢ ok"));
  EXPECT_EQ(t.m.scr.at(4, 2).part, half::left);
  EXPECT_EQ(t.m.scr.at(5, 2).part, half::right);
  EXPECT_EQ(t.m.con.col(), 13);
}

}  // namespace
}  // namespace kob
