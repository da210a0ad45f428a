// The field editor driven by scripted keys: field text, column, returned code, beeps and screen.
#include "term/lineedit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/fakes.h"
#include "support/keyscript.h"
#include "support/text.h"
#include "term/conout.h"
#include "term/sjtext.h"
#include "term/term.h"

namespace kob {
namespace {

constexpr unsigned S = shiftbit::shift, G = shiftbit::grph;
constexpr int fx = 10, fy = 5;  // where the field stands

using testing::step;

struct editfix : ::testing::Test {
  testing::testmachine tm;
  term t{tm.m};
  testing::keyscript script;
  std::vector<cursorstate> waits;  // the hardware cursor at every wait for a key

  void SetUp() override {
    script.attach(
        tm, "the editor",
        [this] {
          t.editor.line.exitkeys = t.editor.fixed.exitkeys = exitkey::all;
          tm.keys.push("\x1b");
        },
        [this] { waits.push_back(tm.m.scr.cursor); });
  }
  void keys(std::vector<step> s) { script.set(std::move(s)); }
  // The field as the screen shows it (UTF-8, trailing blanks dropped).
};

struct editcase {
  const char* name;
  int mode;
  int width;
  int cursor;
  uint16_t exits;
  bool insert;
  std::string text;
  std::vector<step> keys;
  std::string want;
  int col;
  int code;
  int beeps = 0;
  uint32_t fkeys = fkeys_all;
};

constexpr uint16_t R = exitkey::ret;

TEST_F(editfix, key_table_rows_and_edge_cases) {
  const editcase cases[] = {
      {"typing into the last column with bit 0x0001 stores and ends with 32", 0, 3, 3, exitkey::past | R, false,
       "AB", {{"C"}}, "ABC", 4, 32},
      {"without 0x0001 the last column is overwritten", 0, 3, 3, R, false, "AB", {{"CD\r"}}, "ABD", 3, 13},
      {"without 0x0001 the last column is inserted at", 0, 3, 3, R, true, "AB", {{"CD\r"}}, "ABD", 3, 13},
      {"BS in column 1 changes nothing", 0, 3, 1, R, false, "AB", {{"\b\r"}}, "AB ", 1, 13},
      {"← in column 1 without 0x0002 changes nothing", 0, 3, 1, R, false, "AB", {{"\x0e\r"}}, "AB ", 1, 13},
      {"← in column 1 with 0x0002 ends", 0, 3, 1, exitkey::left | R, false, "AB", {{"\x0e"}}, "AB ", 1, 14},
      {"← elsewhere moves", 0, 3, 3, exitkey::left | R, false, "AB", {{"\x0e\r"}}, "AB ", 2, 13},
      {"→ in the last column with 0x0004 ends", 0, 3, 3, exitkey::right | R, false, "AB", {{"\x0c"}}, "AB ", 3, 12},
      {"→ past the end with 0x0001 ends with 32", 0, 3, 3, exitkey::past | R, false, "AB", {{"\x0c"}}, "AB ", 4, 32},
      {"CTRL+Y then CTRL+U gives back text and column", 0, 8, 3, R, false, "HELLO", {{"\x19\x15\r"}}, "HELLO   ", 3,
       13},
      {"CTRL+U undoes typing", 0, 4, 1, R, false, "AB", {{"XY\x15\r"}}, "AB  ", 1, 13},
      {"CTRL+Y empties the field", 0, 4, 3, R, false, "AB", {{"\x19\r"}}, "    ", 1, 13},
      {"SHIFT+→ goes just past the text", 0, 8, 1, R, false, "AB", {{"\x0c", S}, {"\r"}}, "AB      ", 3, 13},
      {"GRPH+→ goes to the last column", 0, 8, 1, R, false, "AB", {{"\x0c", G}, {"\r"}}, "AB      ", 8, 13},
      {"SHIFT+← goes to column 1", 0, 8, 5, R, false, "AB", {{"\x0e", S}, {"\r"}}, "AB      ", 1, 13},
      {"CTRL+T from column 1 to 9", 0, 20, 1, R, false, "", {{"\x14\r"}}, std::string(20, ' '), 9, 13},
      {"CTRL+T from column 9 to 17", 0, 20, 9, R, false, "", {{"\x14\r"}}, std::string(20, ' '), 17, 13},
      {"after SHIFT+TAB from column 1 to 5", 0, 20, 1, R, false, "", {{"\t", S}, {"\x14\r"}}, std::string(20, ' '), 5,
       13},
      {"after GRPH+TAB from column 9 to 13", 0, 20, 9, R, false, "", {{"\t", G}, {"\x14\r"}}, std::string(20, ' '),
       13, 13},
      {"TAB without its exit bit acts as CTRL+T", 0, 20, 1, R, false, "", {{"\t\r"}}, std::string(20, ' '), 9, 13},
      {"TAB with its exit bit ends", 0, 20, 1, exitkey::tab | R, false, "", {{"\t"}}, std::string(20, ' '), 1, 9},
      {"CTRL+T in insert mode pads the text before the cursor", 0, 12, 3, R, true, "ABCD", {{"\x14\r"}},
       "AB      CD  ", 9, 13},
      {"mode 3 takes digits, '.' and space", 3, 6, 1, R, false, "", {{"1. \r"}}, "1.    ", 4, 13},
      {"mode 3 refuses letters and punctuation with a beep", 3, 6, 1, R, false, "", {{"A-\r"}}, "      ", 1, 13, 2},
      {"mode 3 translates kana to digits", 3, 6, 1, R, false, "", {{"ﾇｱ\r"}}, "13    ", 3, 13},
      {"mode 3 refuses kana that translate to letters", 3, 6, 1, R, false, "", {{"ﾀ\r"}}, "      ", 1, 13, 1},
      {"mode -2 stores capitals, kana through the table", -2, 6, 1, R, false, "", {{"qﾀ\r"}}, "QQ    ", 3, 13},
      {"mode 2 refuses kana without an entry", 2, 6, 1, R, false, "", {{"ｨﾛ\r"}}, "      ", 1, 13, 2},
      {"mode 2 keeps punctuation", 2, 6, 1, R, false, "", {{"-/\r"}}, "-/    ", 3, 13},
      {"mode 1 keeps kana", 1, 6, 1, R, false, "", {{"ｱ\r"}}, "ｱ     ", 2, 13},
      {"mode 1 refuses a double-byte character", 1, 6, 1, R, false, "", {{"漢\r"}}, "      ", 1, 13, 1},
      {"mode 2 refuses a double-byte character", 2, 6, 1, R, false, "", {{"漢\r"}}, "      ", 1, 13, 1},
      {"mode 3 refuses a double-byte character", 3, 6, 1, R, false, "", {{"漢\r"}}, "      ", 1, 13, 1},
      {"a mode above 3 counts as 0", 7, 4, 1, R, false, "", {{"漢\r"}}, "漢  ", 3, 13},
      {"mode 0 ignores a double-byte character on the last column", 0, 4, 4, R, false, "", {{"漢\r"}}, "    ", 4, 13},
      {"mode 0 puts a double-byte character", 0, 4, 1, R, false, "", {{"漢\r"}}, "漢  ", 3, 13},
      {"BS right after a double-byte character leaves a blank for it", 0, 4, 3, R, false, "漢A", {{"\b\r"}}, " A  ",
       2, 13},
      {"overwriting a first half leaves a blank for the second", 0, 4, 1, R, false, "漢字", {{"X\r"}}, "X 字", 2, 13},
      {"overwriting with a double-byte character over two halves", 0, 6, 2, R, false, "漢字", {{"仮\r"}}, " 仮   ", 4,
       13},
      {"inserting on a second half goes after the character", 0, 4, 2, R, true, "漢A", {{"x\r"}}, "漢xA", 4, 13},
      {"inserting pushes a split character out as a blank", 0, 4, 1, R, true, "AB漢", {{"x\r"}}, "xAB ", 2, 13},
      {"DEL removes the byte at the cursor", 0, 4, 2, R, false, "ABC", {{"\x1c" "D\r"}}, "AC  ", 2, 13},
      {"DEL on a first half leaves a blank", 0, 4, 1, R, false, "漢A", {{"\x1c" "D\r"}}, " A  ", 1, 13},
      {"INS switches insert mode", 0, 4, 2, R, false, "ABC", {{"\x1c" "IX\r"}}, "AXBC", 3, 13},
      {"SHIFT+INS inserts a blank", 0, 4, 2, R, false, "ABC", {{"\x1c" "I", S}, {"\r"}}, "A BC", 2, 13},
      {"F1 ends with a", 0, 4, 1, R, false, "", {{"\x1c" "a"}}, "    ", 1, 'a'},
      {"F20 ends with t", 0, 4, 1, R, false, "", {{"\x1c" "t"}}, "    ", 1, 't'},
      {"a function key without its bit is ignored", 0, 4, 1, R, false, "", {{"\x1c" "b\x1c" "a"}}, "    ", 1, 'a',
       0, 1},
      {"HOME/CLR ends with C", 0, 4, 1, exitkey::home, false, "", {{"\x1c" "C"}}, "    ", 1, 'C'},
      {"HELP ends with H", 0, 4, 1, exitkey::help, false, "", {{"\x1c" "H"}}, "    ", 1, 'H'},
      {"ROLL DOWN ends with S", 0, 4, 1, exitkey::rolldown, false, "", {{"\x1c" "S"}}, "    ", 1, 'S'},
      {"ROLL UP ends with U", 0, 4, 1, exitkey::rollup, false, "", {{"\x1c" "U"}}, "    ", 1, 'U'},
      {"SHIFT+HOME/CLR ends with X", 0, 4, 1, exitkey::shift_home, false, "", {{"\x1c" "X"}}, "    ", 1, 'X'},
      {"FS keys without their bits are ignored", 0, 4, 1, R, false, "", {{"\x1c" "C\x1c" "H\x1c" "X\r"}}, "    ", 1,
       13},
      {"ESC ends with its bit", 0, 4, 1, exitkey::esc, false, "", {{"\x1b"}}, "    ", 1, 27},
      {"CTRL+C ends with its bit", 0, 4, 1, exitkey::ctrl_c, false, "", {{"\x03"}}, "    ", 1, 3},
      {"CTRL+C without its bit does nothing", 0, 4, 1, R, false, "", {{"\x03\r"}}, "    ", 1, 13},
      {"↓ ends with its bit", 0, 4, 1, exitkey::down, false, "", {{"\x0a"}}, "    ", 1, 10},
      {"↑ ends with its bit", 0, 4, 1, exitkey::up, false, "", {{"\x0b"}}, "    ", 1, 11},
      {"no exit keys at all: RETURN alone ends", 0, 4, 1, 0, false, "", {{"\x1b\x1c" "a\x03\r"}}, "    ", 1, 13, 0,
       0},
      {"control bytes outside the table are refused", 0, 4, 1, R, false, "", {{"\x01\x7f\r"}}, "    ", 1, 13, 2},
      {"a cursor above the width becomes the width", 0, 4, 9, R, false, "AB", {{"\r"}}, "AB  ", 4, 13},
      {"a longer text is cut to the width", 0, 4, 1, R, false, "ABC漢字", {{"\r"}}, "ABC ", 1, 13},
  };
  for (const editcase& c : cases) {
    SCOPED_TRACE(c.name);
    tm.bz.changes.clear();
    t.editor = editors{};
    t.editor.line.exitkeys = c.exits;
    t.editor.line.fkeyexits = c.fkeys;
    t.editor.line.insert = c.insert;
    keys(c.keys);
    std::string text = c.text;
    cursor_set(tm.m, fx, fy);
    int code = lineedit(t, c.mode, c.width, c.width, c.cursor, attr_cyan, text);
    EXPECT_EQ(testing::show(text), testing::show(c.want));
    EXPECT_EQ(t.editor.line.column, c.col);
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(tm.bz.beeps(), c.beeps);
    EXPECT_EQ(script.next, c.keys.size()) << "every step was typed";
  }
}

TEST_F(editfix, terminal_sequences_through_the_decoder) {
  struct row {
    const char* terminal;
    std::string bytes;
    std::string want;
    int code;
  };
  const row rows[] = {
      {"xterm left, then overwrite", "AB\e[DX\r", "AX  ", 13},
      {"xterm down ends", "A\e[B", "A   ", 10},
      {"SS3 up ends", "\eOA", "    ", 11},
      {"xterm F1", "\eOP", "    ", 'a'},
      {"the Linux console F1", "\e[[A", "    ", 'a'},
      {"xterm Shift+F1 is F11", "\e[1;2P", "    ", 'k'},
      {"End is HELP", "\e[4~", "    ", 'H'},
      {"xterm Home", "\e[H", "    ", 'C'},
      {"the Linux console Home", "\e[1~", "    ", 'C'},
      {"kitty text and return", "\e[106;1:1u\e[97;2;65u\e[13u", "jA  ", 13},
      {"kitty right at the end ends", "ABCD\e[1;1:1C", "ABCD", 12},
      {"a UTF-8 kana", "\xef\xbd\xb1\r", "\xb1   ", 13},
  };
  for (const row& rw : rows) {
    SCOPED_TRACE(rw.terminal);
    t.editor = editors{};
    t.editor.line.exitkeys = static_cast<uint16_t>(exitkey::all & ~exitkey::past);
    keys({{rw.bytes, 0, true}});
    std::string text;
    cursor_set(tm.m, fx, fy);
    int code = lineedit(t, 0, 4, 4, 1, attr_cyan, text);
    EXPECT_EQ(testing::show(text), testing::show(rw.want));
    EXPECT_EQ(code, rw.code);
  }
}

TEST_F(editfix, the_screen_shows_the_field_in_the_editing_colour_then_in_the_after_edit_colour) {
  t.editor.line.exitkeys = R;
  t.editor.line.aftercolour = attr_white;
  std::string text = "JA1";
  std::string during;
  uint8_t during_attr = 0;
  keys({{"Z"}, {"\r"}});
  tm.keys.on_empty = [&, inner = tm.keys.on_empty] {
    if (script.next == 1) {
      during = rtrimmed(tm.row(fy));
      during_attr = tm.attr(fx, fy);
    }
    inner();
  };
  cursor_set(tm.m, fx, fy);
  EXPECT_EQ(lineedit(t, 0, 6, 6, 4, 0x45, text), 13);
  EXPECT_EQ(during, "          JA1Z");
  EXPECT_EQ(during_attr, 0x45);
  EXPECT_EQ(rtrimmed(tm.row(fy)), "          JA1Z");
  for (int c = fx; c < fx + 6; ++c) EXPECT_EQ(tm.attr(c, fy), attr_white) << "column " << c;
  EXPECT_EQ(tm.attr(fx + 6, fy), attr_white);
  EXPECT_EQ(tm.m.con.col(), fx);
  EXPECT_EQ(tm.m.con.row(), fy);
  EXPECT_EQ(text, "JA1Z  ");
}

TEST_F(editfix, the_cursor_shape_shows_the_mode_and_is_a_full_block_afterwards) {
  t.editor.line.exitkeys = R;
  keys({{"\x1c" "I"}, {"\r"}});
  std::string text;
  cursor_set(tm.m, fx, fy);
  lineedit(t, 0, 4, 4, 1, attr_cyan, text);
  ASSERT_GE(waits.size(), 2u);
  EXPECT_EQ(waits[0].top, 0) << "overwrite: the whole cell";
  EXPECT_EQ(waits[0].bottom, 15);
  EXPECT_EQ(waits[1].top, 11) << "insert: the bottom five lines";
  EXPECT_EQ(waits[1].bottom, 15);
  EXPECT_EQ(tm.m.scr.cursor.top, 0);
  EXPECT_EQ(tm.m.scr.cursor.bottom, 15);
  EXPECT_TRUE(t.editor.line.insert) << "insert mode lasts to the next edit";
}

TEST_F(editfix, a_narrow_view_scrolls_and_keeps_the_cursor_at_its_edge) {
  t.editor.line.exitkeys = R;
  std::string text;
  for (int i = 0; i < 40; ++i) text += static_cast<char>('0' + i % 10);
  std::vector<step> s(35, step{"\x0c"});
  s.push_back({"\r"});
  keys(s);
  cursor_set(tm.m, fx, fy);
  lineedit(t, 0, 40, 10, 5, attr_cyan, text);
  // window position 80: the cursor starts 7 columns into the view, or at most column 5 - 1 in.
  ASSERT_EQ(waits.size(), 36u);
  EXPECT_EQ(waits[0].col, fx + 4);
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(waits[i].col, fx + 4 + i) << "step " << i;
  for (int i = 6; i < 36; ++i) EXPECT_EQ(waits[i].col, fx + 9) << "step " << i;
  EXPECT_EQ(t.editor.line.column, 40);
  EXPECT_EQ(rtrimmed(tm.row(fy)), "          0123456789") << "the first view bytes are drawn at the end";
}

TEST_F(editfix, the_view_never_shows_half_a_double_byte_character_under_the_cursor) {
  t.editor.line.exitkeys = R;
  t.editor.line.window = 0;
  std::string text = "AB漢CDEFGH";
  std::string during;
  keys({{"\r"}});
  tm.keys.on_empty = [&, inner = tm.keys.on_empty] {
    if (script.next == 0) during = rtrimmed(tm.row(fy));
    inner();
  };
  cursor_set(tm.m, fx, fy);
  lineedit(t, 0, 10, 4, 4, attr_cyan, text);
  EXPECT_EQ(during, testing::utf(u8"          漢CD"));
  EXPECT_EQ(waits[0].col, fx + 1) << "the cursor on the second half";
}

TEST_F(editfix, a_lone_lead_byte_at_the_view_edge_does_not_move_the_view) {
  t.editor.line.exitkeys = R;
  t.editor.line.window = 100;
  std::string text = "ABC\x88 DEFGH";  // 0x88 before a blank is no double-byte character
  keys({{"\r"}});
  cursor_set(tm.m, fx, fy);
  lineedit(t, 0, 10, 4, 4, attr_cyan, text);
  ASSERT_FALSE(waits.empty());
  EXPECT_EQ(waits[0].col, fx + 3) << "the cursor stays on the last column of the view";
  EXPECT_EQ(testing::show(text), testing::show("ABC\x88 DEFGH"));
}

TEST_F(editfix, the_edit_hook_aborts_and_its_value_is_returned) {
  t.editor.line.exitkeys = R;
  int calls = 0;
  t.hooks.edit = [&] { return ++calls == 3 ? -2 : 0; };
  keys({{"A"}, {"B"}});
  std::string text;
  cursor_set(tm.m, fx, fy);
  EXPECT_EQ(lineedit(t, 0, 4, 4, 1, attr_cyan, text), -2);
  EXPECT_EQ(text, "A   ");
  EXPECT_FALSE(tm.keys.keytable()) << "the console's key table is back";
}

TEST_F(editfix, an_edit_that_reads_no_key_does_not_return_an_earlier_abort_value) {
  t.editor.line.exitkeys = R;
  t.hooks.edit = [] { return -2; };
  std::string text = "JA1ABC";
  cursor_set(tm.m, fx, fy);
  ASSERT_EQ(lineedit(t, 0, 6, 6, 1, attr_cyan, text), -2);
  t.hooks.edit = nullptr;
  // The kept column lies past the narrower field: with 0x0001 the edit ends before its first key.
  t.editor.line.exitkeys = exitkey::past | R;
  t.editor.line.column = 8;
  text = "599";
  cursor_set(tm.m, fx, fy);
  EXPECT_EQ(lineedit(t, 0, 3, 3, 0, attr_cyan, text), 32);
  EXPECT_EQ(text, "599");
}

TEST_F(editfix, lineedit_fixed_waits_with_getkey_and_keeps_its_own_settings) {
  t.editor.fixed.exitkeys = R;
  t.editor.line.insert = true;
  int idles = 0;
  bool table_during = false;
  t.hooks.idle = [&] {
    ++idles;
    table_during = tm.keys.keytable();
  };
  t.hooks.edit = [] { return 99; };
  keys({{"AB\x1c" "I"}, {"C\r"}});
  std::string text = "xyz";
  cursor_set(tm.m, fx, fy);
  EXPECT_EQ(lineedit_fixed(t, 0, 5, 1, attr_cyan, text), 13);
  EXPECT_EQ(text, "ABCz ") << "overwrite first, then insert after INS";
  EXPECT_GT(idles, 0);
  EXPECT_TRUE(table_during);
  EXPECT_TRUE(t.editor.fixed.insert);
  EXPECT_TRUE(t.editor.line.insert) << "the other member's settings are untouched";
  EXPECT_EQ(t.editor.fixed.column, 4);
}

TEST_F(editfix, a_cursor_of_0_keeps_the_column_of_the_previous_edit) {
  t.editor.line.exitkeys = R;
  std::string text = "ABCDEF";
  keys({{"\x0c\x0c\r"}});
  cursor_set(tm.m, fx, fy);
  lineedit(t, 0, 6, 6, 2, attr_cyan, text);
  EXPECT_EQ(t.editor.line.column, 4);
  keys({{"x\r"}});
  cursor_set(tm.m, fx, fy);
  lineedit(t, 0, 6, 6, 0, attr_cyan, text);
  EXPECT_EQ(text, "ABCxEF");
}

}  // namespace
}  // namespace kob
