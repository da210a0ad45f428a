// The form editor: moving between fields, RETURN, SHIFT+RETURN and ESC endings, start settings.
#include "term/formedit.h"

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

using testing::step;

struct formfix : ::testing::Test {
  testing::testmachine tm;
  term t{tm.m};
  testing::keyscript script;
  std::string page = "PAGE";
  std::string common = "COMMON";
  std::string third = "3";
  std::vector<formitem> items;
  const std::string colours = std::string("\x45\x85\x25\x65", 4);

  void SetUp() override {
    script.attach(tm, "the form", [this] { tm.keys.push("\x1b"); });
    items = {
        {"ページメモ:", &page, 6, 17, 3, 8, 1, 0},
        {" 共通メモ :", &common, 6, 17, 4, 8, 1, 0},
        {"No.", &third, 6, 17, 5, 3, 1, 3},
        {"", nullptr, 0, 0, 0, 0, 0, 0},
    };
  }
  void keys(std::vector<step> s) { script.set(std::move(s)); }
  int run(bool fixed = false) {
    cursor_set(tm.m, 1, 20);
    return fixed ? formedit_fixed(t, items, 0, exitkey::home, colours)
                 : formedit(t, items, 0, exitkey::home, colours);
  }
};

TEST_F(formfix, endings_and_moves) {
  struct row {
    const char* name;
    std::vector<step> keys;
    int code;
    std::string page, common, third;
    int item;  // where the form ended, 0-based
  } rows[] = {
      {"RETURN moves on and ends after the last item", {{"X\r"}, {"Y\r"}, {"7\r"}}, 13, "XAGE    ", "YOMMON  ",
       "7  ", 2},
      {"SHIFT+RETURN ends on any item", {{"X\r", shiftbit::shift}}, 13, "XAGE    ", "COMMON  ", "3  ", 0},
      {"ESC puts every value back", {{"X\r"}, {"Y\x1b"}}, 27, "PAGE    ", "COMMON  ", "3  ", 1},
      {"↓ and ↑ move, ↑ stops at the first item", {{"\x0a"}, {"\x0b"}, {"\x0b"}, {"Q", shiftbit::shift}, {"\r", shiftbit::shift}},
       13, "QAGE    ", "COMMON  ", "3  ", 0},
      {"→ in the last column moves on", {{"\x0c\x0c\x0c\x0c\x0c\x0c\x0c\x0c"}, {"Z\r", shiftbit::shift}}, 13,
       "PAGE    ", "ZOMMON  ", "3  ", 1},
      {"↓ on the last item stays there", {{"\x0a"}, {"\x0a"}, {"\x0a"}, {"9\r"}}, 13, "PAGE    ", "COMMON  ", "9  ",
       2},
      {"an extra exit key ends with the values as edited", {{"X\x1c" "C"}}, 'C', "XAGE    ", "COMMON  ", "3  ", 0},
      {"a function key without its exit bit is ignored", {{"\x1c" "a\r"}, {"\x1c" "C"}}, 'C', "PAGE    ",
       "COMMON  ", "3  ", 1},
  };
  for (auto& r : rows) {
    SCOPED_TRACE(r.name);
    page = "PAGE";
    common = "COMMON";
    third = "3";
    t.editor = editors{};
    keys(r.keys);
    EXPECT_EQ(run(), r.code);
    EXPECT_EQ(page, r.page);
    EXPECT_EQ(common, r.common);
    EXPECT_EQ(third, r.third);
    EXPECT_EQ(t.editor.formstart, r.item);
    EXPECT_EQ(script.next, r.keys.size());
  }
}

TEST_F(formfix, labels_values_and_restored_settings) {
  t.editor.line.exitkeys = exitkey::esc;
  t.editor.line.fkeyexits = 0x5;
  t.editor.line.aftercolour = attr_blue;
  keys({{"\x1b"}});
  EXPECT_EQ(run(), 27);
  EXPECT_EQ(rtrimmed(tm.row(3)), testing::utf(u8"      ページメモ:PAGE"));
  EXPECT_EQ(rtrimmed(tm.row(4)), testing::utf(u8"       共通メモ :COMMON"));
  EXPECT_EQ(tm.attr(6, 3), attr_white);
  EXPECT_EQ(tm.attr(17, 4), attr_cyan) << "values in cyan";
  EXPECT_EQ(tm.attr(17, 3), attr_cyan) << "the edited field too, after its edit";
  EXPECT_EQ(t.editor.line.exitkeys, exitkey::esc);
  EXPECT_EQ(t.editor.line.fkeyexits, 0x5u);
  EXPECT_EQ(t.editor.line.aftercolour, attr_blue);
  EXPECT_EQ(tm.m.con.col(), 1);
  EXPECT_EQ(tm.m.con.row(), 20);
}

TEST_F(formfix, the_editing_colour_comes_from_the_mode) {
  uint8_t seen = 0;
  keys({{"\x0a"}, {"\x0a"}, {"\x1b"}});
  tm.keys.on_empty = [&, inner = tm.keys.on_empty] {
    if (script.next == 2) seen = tm.attr(17, 5);
    inner();
  };
  run();
  EXPECT_EQ(seen, 0x65) << "mode 3 takes the fourth colour";
}

TEST_F(formfix, the_start_setting_picks_the_first_item_to_edit) {
  t.editor.formstart = 102;
  keys({{"5\r"}});
  EXPECT_EQ(run(), 13);
  EXPECT_EQ(third, "5  ");
  EXPECT_EQ(t.editor.formstart, 2);

  t.editor.formstart_fixed = 101;
  keys({{"Q\r", shiftbit::shift}});
  EXPECT_EQ(run(true), 13);
  EXPECT_EQ(common, "QOMMON  ") << "formedit_fixed has its own start setting";
  EXPECT_EQ(t.editor.formstart, 2);
  EXPECT_EQ(t.editor.formstart_fixed, 1);
}

}  // namespace
}  // namespace kob
