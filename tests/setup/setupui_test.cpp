// kobsetup's screen routines fed the bytes a terminal sends: boxes, lists, fields and files.
#include "setup/setupui.h"

#include <gtest/gtest.h>

#include "setup/setupfixture.h"
#include "support/text.h"

namespace kob {
namespace {

using testing::setupworld;
using testing::utf;

constexpr const char* up = "\x1b[A";
constexpr const char* down = "\x1b[B";
constexpr const char* right = "\x1b[C";
constexpr const char* help = "\x1b[F";  // End, the HELP key

TEST(setupui, msgbox_answers_by_letter_and_by_the_default_button) {
  struct row {
    const char* name;
    int kind;
    std::vector<std::string> keys;
    int answer;
  };
  const row rows[] = {
      {"Y", msgbox_yesno, {"Y"}, answer::yes},
      {"lower n", msgbox_yesno, {"n"}, answer::no},
      {"RETURN on the default", msgbox_yesno, {"\r"}, answer::yes},
      {"the high byte picks the default", msgbox_yesno | 0x100, {"\r"}, answer::no},
      {"the default past the last button wraps", msgbox_yesno | 0x300, {"\r"}, answer::no},
      {"→ moves the default", msgbox_yesnocancel, {right, right, "\r"}, answer::cancel},
      {"letters of other kinds do nothing", msgbox_ok, {"y", "x", "o"}, answer::ok},
      {"abort, retry, ignore", msgbox_abortretry, {"i"}, answer::ignore},
      {"retry or cancel", msgbox_retrycancel, {"R"}, answer::retry},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    setupworld w;
    w.tm.m.con.write("under the box");
    std::string before = w.tm.rows(0, 24);
    int got = 0;
    EXPECT_EQ(w.run(r.keys, [&] { got = msgbox(w.s, "前回のKOB.CFGを参照しますか？", "KOBSETUP.EXE", r.kind); }), -1);
    EXPECT_EQ(got, r.answer);
    EXPECT_EQ(w.tm.rows(0, 24), before);  // the box took back what it covered
  }
}

TEST(setupui, msgbox_screen_and_ctrl_c) {
  setupworld w;
  std::vector<std::string> rows;
  std::vector<uint8_t> attrs;
  int status = w.run({"\x03"}, [&] { msgbox(w.s, "前回のKOB.CFGを参照しますか？", "KOBSETUP.EXE", msgbox_yesno); },
                     [&] {
                       for (int r = 4; r <= 10; ++r) rows.push_back(w.tm.row(r));
                       for (int c = 0; c < screen_cols; ++c) attrs.push_back(w.tm.attr(c, 9));
                     });
  EXPECT_EQ(status, 0);  // CTRL+C ends the run at once
  ASSERT_EQ(rows.size(), 7u);
  // A box from row 6, six rows high, centred: the title in its top edge, the text, the buttons.
  EXPECT_EQ(rows[0].find_first_not_of(' '), std::string::npos);
  EXPECT_NE(rows[1].find(utf(u8" KOBSETUP.EXE ")), std::string::npos) << rows[1];
  EXPECT_NE(rows[3].find(utf(u8"    前回のKOB.CFGを参照しますか？    ")), std::string::npos) << rows[3];
  EXPECT_EQ(rows[1].find_first_not_of(' '), 20u);
  // The buttons in the row of their kind; YES, the default, in reverse.
  size_t yes = rows[5].find("[YES]     [NO]");
  ASSERT_NE(yes, std::string::npos) << rows[5];
  int col = static_cast<int>(yes) - 2;  // the left edge is one cell of three bytes
  EXPECT_EQ(attrs[static_cast<size_t>(col)], attr_white | attrbit::reverse);
  EXPECT_EQ(attrs[static_cast<size_t>(col + 10)], attr_white);
}

TEST(setupui, a_choice_list_starts_on_the_keys_value) {
  struct row {
    const char* line;
    int items;
    int start;
  };
  const row rows[] = {{"CNO=-2", 4, 2}, {"CNO=3", 4, 3},  {"LIN=70", 2, 1}, {"LIN=66", 2, 0},
                      {"RSX=-1", 14, 13}, {"RSX=4", 14, 4}, {"MMD=15", 12, 11}, {"EPS=-3", 2, 0}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.line);
    setuptemplate tpl = setup_template("d");
    setup_load(tpl, r.line);
    EXPECT_EQ(choice_start(tpl, std::string_view(r.line).substr(0, 4), r.items), r.start);
  }
}

TEST(setupui, a_choice_is_made_by_the_cursor_or_a_picking_key) {
  struct row {
    const char* name;
    std::vector<std::string> keys;
    int chosen;
  };
  const row rows[] = {
      {"RETURN on the start", {"\r"}, 3},
      {"↓ then RETURN", {down, "\r"}, 4},
      {"↑ stops at the first", {up, up, up, up, up, "\r"}, 0},
      {"a digit", {"7"}, 7},
      {"a digit's kana under KANA lock", {utf(u8"ｴ")}, 5},
      {"a letter for ten and more", {"b"}, 11},
      {"a capital", {"A"}, 10},
      {"a key past the items does nothing", {"c", "\r"}, 3},
      {"HELP without a help file asks again", {help, "1"}, 1},
  };
  std::vector<std::string> items;
  for (int i = 0; i < 12; ++i) items.push_back(" " + std::to_string(i) + ": item");
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    setupworld w;
    int got = -1;
    w.run(r.keys, [&] { got = setup_choice(w.s, "MMD=", items, "ｺﾝﾃｽﾄ番号からﾏﾙﾁをＧＥＴする設定", "MMD=", 0); });
    EXPECT_EQ(got, r.chosen);
  }
}

// A list longer than the screen scrolls with the bar; ESC leaves only a list that allows it.
TEST(setupui, a_long_list_scrolls_and_esc_leaves_an_escapable_one) {
  std::vector<std::string> items;
  for (int i = 0; i < 30; ++i) items.push_back(" item " + std::to_string(i));
  struct row {
    const char* name;
    std::vector<std::string> keys;
    bool escapable;
    int chosen;
    const char* last;  // the list's last row afterwards
  };
  std::vector<std::string> downs(23, down);
  downs.push_back("\r");
  const row rows[] = {
      {"the bar stays on the screen", downs, false, 25, " item 25"},
      {"ESC is no answer", {"\x1b", "\r"}, false, 2, " item 16"},
      {"ESC leaves", {"\x1b"}, true, -1, " item 16"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    setupworld w;
    int got = -2;
    std::string last;
    w.run(r.keys, [&] { got = setup_list(w.s, items, 2, "t", "L", 0, r.escapable); },
          [&] { last = w.tm.row(23); });
    EXPECT_EQ(got, r.chosen);
    EXPECT_NE(last.find(std::string(r.last) + " "), std::string::npos) << last;
  }
}

TEST(setupui, a_fixed_key_is_not_asked) {
  setupworld w;
  setup_set(w.s.tpl, "MMD=6");
  int got = -1;
  w.run({}, [&] {
    got = setup_choice(w.s, "MMD=", {" 0: a", " 1: b"}, "t", "MMD=", 0);
    setup_text(w.s, "MMD=", 3, 2, "t", false, 0);
  });
  EXPECT_EQ(got, 0);
  EXPECT_EQ(setup_value(w.s.tpl, "MMD="), "6");
}

TEST(setupui, text_fields_with_and_without_the_blank_rule) {
  struct row {
    const char* name;
    const char* key;
    int cls;
    bool rule;
    std::vector<std::string> keys;
    std::string stored;
  };
  const row rows[] = {
      {"two words joined by _", "CST=", 0, true, {"\x19", "ALL JA", "\r"}, "CST=ALL_JA"},
      {"outer blanks dropped", "CST=", 0, true, {"\x19", "  JA  ", "\r"}, "CST=JA"},
      {"without the rule blanks end the word", "QSL=", -2, false, {"\x19", "j", "\r"}, "QSL=J"},
      {"ESC keeps the value", "FRQ=", 3, true, {"\x19", "7", "\x1b"}, "FRQ=14"},
      {"digits only", "MLN=", 3, false, {"1x2", "\r"}, "MLN=12"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    setupworld w;
    std::string notice;
    w.run(r.keys, [&] { setup_text(w.s, r.key, r.cls, 34, "title", r.rule, 0); });
    EXPECT_EQ(setup_value(w.s.tpl, r.key), std::string(r.stored).substr(4));
    EXPECT_TRUE(setup_isfixed(w.s.tpl, r.key));
  }
}

// The field shows the template's example or the earlier answer: what is typed first replaces it.
TEST(setupui, typing_replaces_the_value_shown_and_the_cursor_keys_edit_it) {
  constexpr const char* left = "\x1b[D";
  constexpr const char* bs = "\x7f";
  struct row {
    const char* name;
    const char* line;  // the value shown
    int cls, width;
    std::vector<std::string> keys;
    std::string stored;
  };
  const row rows[] = {
      {"a call over the example", "CAL=ＪＡ１×××", -4, 20, {"JA1ZZZ", "\r"}, "JA1ZZZ"},
      {"lower case still capitals", "CAL=ＪＡ１×××", -4, 20, {"ja1zzz", "\r"}, "JA1ZZZ"},
      {"a band over the default", "FRQ=14", 3, 4, {"7", "\r"}, "7"},
      {"a mode over the default", "MOD=SSB", -2, 3, {"cw", "\r"}, "CW"},
      {"RETURN keeps the value", "MOD=SSB", -2, 3, {"\r"}, "SSB"},
      {"a refused key keeps it to be replaced", "FRQ=14", 3, 4, {"x", "21", "\r"}, "21"},
      {"→ goes into the value to edit it", "FRQ=14", 3, 4, {right, right, "4", "\r"}, "144"},
      {"← then typing overwrites in place", "MOD=SSB", -2, 3, {right, left, "C", "\r"}, "CSB"},
      {"BACKSPACE edits the end", "FRQ=144", 3, 4, {right, right, right, bs, "\r"}, "14"},
      {"DEL takes a character", "MOD=SSB", -2, 3, {"\x1b[3~", "\r"}, "SB"},
      {"a kanji typed over the example", "CAL=ＪＡ１×××", 4, 20, {utf(u8"局"), "\r"}, "局"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    setupworld w;
    std::string key = std::string(r.line).substr(0, 4);
    setup_load(w.s.tpl, r.line);
    w.run(r.keys, [&] { setup_text(w.s, key, r.cls, r.width, "title", true, 0); });
    EXPECT_EQ(setup_value(w.s.tpl, key), r.stored);
  }
}

// Until something is typed the value shown stands in reverse, marked to be replaced.
TEST(setupui, the_value_to_be_replaced_stands_in_reverse) {
  setupworld w;
  setup_load(w.s.tpl, "FRQ=14");
  std::vector<std::string> rows;
  std::vector<bool> reversed;
  w.run({"7", "\r"}, [&] { setup_text(w.s, "FRQ=", 3, 4, "運用周波数(デフォルト)を設定", true, 0); },
        [&] {
          rows.push_back(w.tm.row(9));
          bool any = false;
          for (int c = 0; c < screen_cols; ++c) any = any || (w.tm.attr(c, 9) & attrbit::reverse) != 0;
          reversed.push_back(any);
        });
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_NE(rows[0].find("14  "), std::string::npos) << rows[0];
  EXPECT_TRUE(reversed[0]);
  EXPECT_NE(rows[1].find("7   "), std::string::npos) << rows[1];
  EXPECT_FALSE(reversed[1]);
}

TEST(setupui, the_blank_rule) {
  struct row {
    std::string in, out;
    bool changed;
  };
  const row rows[] = {{"ALL JA", "ALL_JA", true}, {" JA1ZZZ ", "JA1ZZZ", false}, {"a  b", "a__b", true}, {"", "", false}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.in);
    std::string t = r.in;
    EXPECT_EQ(blank_rule(t), r.changed);
    EXPECT_EQ(t, r.out);
  }
}

TEST(setupui, a_file_question_wants_a_file_that_exists) {
  struct row {
    const char* name;
    bool exists;
    std::vector<std::string> keys;
    std::string value;  // "@" stands for the file in the directory
  };
  const row rows[] = {
      {"an existing file is not asked", true, {}, "@"},
      {"ESC leaves it empty", false, {"\x1b"}, ""},
      {"# means no list", false, {"\x19", "#", "\r"}, "#"},
      {"a missing name is asked again", false, {"\x19", "NONE.TXT", "\r", "\x19", "\r"}, ""},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    setupworld w;
    std::string file = w.dir.path + "USER1.TXT";
    if (r.exists) w.dir.write("USER1.TXT", "JA1ZZZ\r\n");
    setup_load(w.s.tpl, "UZ1=" + file);
    w.run(r.keys, [&] { setup_file(w.s, "UZ1=", "ユーザテキスト #1 設定 (USER1.TXT)", 0); });
    EXPECT_EQ(setup_value(w.s.tpl, "UZ1="), r.value == "@" ? file : r.value);
  }
}

// Paths keep the case they were typed in, or the case of the file found on the disk.
TEST(setupui, a_file_question_keeps_the_case_of_the_path) {
  struct row {
    const char* name;
    std::string start;  // the value before the question; "@" stands for the directory
    std::vector<std::string> keys;
    std::string stored;
  };
  const row rows[] = {
      {"typed as it is on the disk", "A:\\NONE.TXT", {"@home/op/KobUser.txt", "\r"}, "@home/op/KobUser.txt"},
      {"typed in another case", "A:\\NONE.TXT", {"@HOME/OP/KOBUSER.TXT", "\r"}, "@home/op/KobUser.txt"},
      {"a lower-case name that does not exist is asked again", "A:\\NONE.TXT",
       {"@home/op/kobuser.dat", "\r", "#", "\r"}, "#"},
      {"a default found in another case is not asked", "a:\\HOME\\OP\\KOBUSER.TXT", {},
       "A:\\home\\op\\KobUser.txt"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    setupworld w;
    w.dir.write("home/op/KobUser.txt", "JA1ZZZ\r\n");
    w.tm.env.vars["KOB_DRIVE_A"] = w.dir.path;
    auto at = [&](std::string v) { return v[0] == '@' ? w.dir.path + v.substr(1) : v; };
    setup_load(w.s.tpl, "UZ1=" + r.start);
    std::vector<std::string> keys;
    for (const auto& k : r.keys) keys.push_back(at(k));
    w.run(keys, [&] { setup_file(w.s, "UZ1=", "ユーザテキスト #1 設定 (USER1.TXT)", 0); });
    EXPECT_EQ(setup_value(w.s.tpl, "UZ1="), at(r.stored));
  }
}

TEST(setupui, the_contest_list_is_picked_by_its_labels) {
  struct row {
    const char* name;
    std::vector<std::string> keys;
    int chosen;
  };
  const row rows[] = {
      {"その他", {"0"}, 0},
      {"a digit", {"3"}, 3},
      {"a letter in either case", {"b"}, 11},
      {"kana", {utf(u8"ｱ")}, 36},
      {"shifted kana", {utf(u8"ｧ")}, 36},
      {"→ moves a column", {right, "\r"}, 10},
      {"↓ then RETURN", {down, down, "\r"}, 2},
  };
  std::vector<std::string> names;
  for (int i = 1; i <= 57; ++i) names.push_back("contest" + std::to_string(i));
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    setupworld w;
    int got = -1;
    w.run(r.keys, [&] { got = setup_contestlist(w.s, names, 0); });
    EXPECT_EQ(got, r.chosen);
  }
  EXPECT_EQ(contest_labels().size(), 79u);
}

}  // namespace
}  // namespace kob
