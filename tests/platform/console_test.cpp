// The console interpreter: text, wrap, scrolling and escape sequences into the text screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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

std::string trimmed(const testing::testmachine& t, int r) {
  std::string s = t.row(r);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

TEST(console, colour_sequences_give_the_attribute_bytes) {
  struct row {
    const char* seq;
    uint8_t attr;
  };
  const row rows[] = {
      {"\x1b[7m", 0xE5},  {"\x1b[32m", 0x81}, {"\x1b[33m", 0xC1}, {"\x1b[34m", 0x21},
      {"\x1b[35m", 0x61}, {"\x1b[36m", 0xA1}, {"\x1b[42m", 0x85}, {"\x1b[43m", 0xC5},
      {"\x1b[45m", 0x65}, {"\x1b[46m", 0xA5}, {"\x1b[47m", 0xE5}, {"\x1b[36;7m", 0xA5},
      {"\x1b[33m\x1b[m", 0xE1},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::show(r.seq));
    testing::testmachine t;
    t.m.con.write(std::string(r.seq) + "A\x1b[mB");
    EXPECT_EQ(t.attr(0, 0), r.attr);
    EXPECT_EQ(t.attr(1, 0), attr_white) << "\\e[m puts the attributes back";
  }
}

TEST(console, text_positions_clears_and_scrolling) {
  struct row {
    const char* name;
    std::string input;
    std::vector<std::pair<int, std::u8string>> rows;  // row number, its text
    int col, line;                                   // console position afterwards
  };
  const std::string full(80, 'x');
  const row rows[] = {
      {"row and column from 1", "\x1b[3;5fAB", {{2, u8"    AB"}}, 6, 2},
      {"H like f", "\x1b[2;2HQ", {{1, u8" Q"}}, 2, 1},
      {"escape star clears and goes home", "abc\ndef\x1b*Z", {{0, u8"Z"}, {1, u8""}}, 1, 0},
      {"2J clears the screen", "abc\x1b[10;10f\x1b[2J", {{0, u8""}}, 0, 0},
      {"save and restore the position", "\x1b[5;7f\x1b[s\x1b[1;1fA\x1b[uB", {{0, u8"A"}, {4, u8"      B"}},
       7, 4},
      {"a full row wraps", full + "y", {{0, u8"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"},
                                       {1, u8"y"}}, 1, 1},
      {"double-byte at the last column goes to the next row", "\x1b[1;80f漢", {{0, u8""}, {1, u8"漢"}},
       2, 1},
      {"CR LF and tab", "ab\r\nc\td", {{0, u8"ab"}, {1, u8"c       d"}}, 9, 1},
      {"backspace overwrites", "abc\bZ", {{0, u8"abZ"}}, 3, 0},
      {"K clears to the end of the row", "abcdef\x1b[1;3f\x1b[K", {{0, u8"ab"}}, 2, 0},
      {"1K clears to the cursor", "abcdef\x1b[1;3f\x1b[1K", {{0, u8"   def"}}, 2, 0},
      {"1J after a full row clears that row only", "\x1b[2;1fkeep" "\x1b[1;1f" + full + "\x1b[1J",
       {{0, u8""}, {1, u8"keep"}}, 80, 0},
      {"with the key line shown the console scrolls rows 0 to 23",
       "\x1b[1;1ftop\x1b[24;1fbottom\n", {{0, u8""}, {22, u8"bottom"}, {23, u8""}}, 0, 23},
      {"with the key line hidden it scrolls all 25 rows",
       "\x1b[>1h\x1b[1;1ftop\x1b[25;1fbottom\n", {{0, u8""}, {23, u8"bottom"}, {24, u8""}}, 0, 24},
      {"a lead byte before an escape is dropped", "A\x88\x1b[mB", {{0, u8"AB"}}, 2, 0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    testing::testmachine t;
    t.m.con.write(r.input);
    for (const auto& [n, text] : r.rows) EXPECT_EQ(trimmed(t, n), testing::utf(text)) << "row " << n;
    EXPECT_EQ(t.m.con.col(), r.col);
    EXPECT_EQ(t.m.con.row(), r.line);
  }
}

TEST(console, cursor_and_key_line_switches) {
  testing::testmachine t;
  t.m.con.write("\x1b[>5h\x1b[>1h\x1b[>3l");
  EXPECT_TRUE(t.m.con.cursor_hidden());
  EXPECT_FALSE(t.m.scr.cursor.shown);
  EXPECT_TRUE(t.m.con.keyline_hidden());
  t.m.con.write("\x1b[>5l\x1b[>1l\x1b[>3l");
  EXPECT_FALSE(t.m.con.cursor_hidden());
  EXPECT_TRUE(t.m.scr.cursor.shown);
  EXPECT_FALSE(t.m.con.keyline_hidden());
  EXPECT_EQ(trimmed(t, 0), "") << "the switches print nothing";
}

}  // namespace
}  // namespace kob
