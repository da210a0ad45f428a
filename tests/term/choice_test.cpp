// Choice prompts: the bar, digits, RETURN, ESC, a mouse click and HELP in a choicebox.
#include "term/choice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/text.h"
#include "termfixture.h"

namespace kob {
namespace {

using testing::termfixture;
using testing::utf;

constexpr const char* four_choices =
    "  \e[42m1\e[m  ONE\n  \e[46m2\e[m  TWO\n  \e[45m3\e[m  THREE\n  \e[43m4\e[m  FOUR";

std::string keys(std::initializer_list<int> ks) {
  std::string s;
  for (int k : ks) s += static_cast<char>(k);
  return s;
}

TEST(choicebox, keys_choose_move_and_cancel) {
  struct row {
    const char* name;
    std::string keys;
    int result;
  };
  const row rows[] = {
      {"a digit chooses at once", "3", 3},
      {"a digit past the choices does nothing", "5" "0" "2", 2},
      {"down down return", keys({key::down, key::down, key::ret}), 3},
      {"return takes the first choice", keys({key::ret}), 1},
      {"the bar stops at the first and the last row",
       keys({key::up, key::down, key::down, key::down, key::down, key::down, key::ret}), 4},
      {"escape cancels", keys({key::down, key::esc}), -1},
      {"other keys are ignored", "x" + keys({key::ret}), 1},
  };
  for (const row& rw : rows) {
    SCOPED_TRACE(rw.name);
    termfixture f;
    f.tm.m.con.write("\x1b[>5l");  // shown, as a field edit leaves it
    f.tm.keys.push(rw.keys);
    EXPECT_EQ(choicebox(f.t, "CHOOSE", four_choices, 30, 5, 15), rw.result);
    EXPECT_EQ(win_count(f.t), 0);
    EXPECT_EQ(f.t.mouse.target, mouse_target_none);
    EXPECT_FALSE(f.tm.m.scr.cursor.shown) << "the cursor is hidden afterwards";
  }
}

// The bytes terminals send, through the real key decoder: outside the editors the key table is
// not installed, and the arrows must still move the bar.
TEST(choicebox, terminal_sequences_through_the_decoder) {
  struct row {
    const char* terminal;
    std::string bytes;
    int result;
  };
  const std::string kdown = "\e[1;1:1B\e[1;1:3B", kup = "\e[1;1:1A\e[1;1:3A";
  const row rows[] = {
      {"xterm down down return", "\e[B\e[B\r", 3},
      {"xterm up after down", "\e[B\e[B\e[A\r", 2},
      {"xterm application cursor keys", "\eOB\eOB\eOB\r", 4},
      {"the Linux console", "\e[B\e[B\r", 3},
      {"kitty press and release", kdown + kdown + kup + kdown + "\e[13u", 3},
      {"kitty escape", "\e[27u", -1},
      {"right and left do not move the bar nor eat the next key", "\e[C\e[D2", 2},
      {"a digit typed", "4", 4},
  };
  for (const row& rw : rows) {
    SCOPED_TRACE(rw.terminal);
    termfixture f;
    f.tm.keys.type(rw.bytes);
    EXPECT_EQ(choicebox(f.t, "CHOOSE", four_choices, 30, 5, 15), rw.result);
    EXPECT_FALSE(f.tm.keys.keytable()) << "a choice prompt runs without the key table";
  }
}

TEST(choicebox, the_lines_land_on_their_content_rows_under_a_centred_title) {
  termfixture f;
  f.t.win.choicerow = 13;  // title on the row above: screen row 11 from 0
  std::vector<std::string> seen;
  f.tm.keys.on_empty = [&] {
    if (seen.empty())
      for (int r = 11; r <= 15; ++r) seen.push_back(f.span(r, 25, 54));
    f.tm.keys.push("1");
  };
  EXPECT_EQ(choicebox(f.t, "CHOOSE", four_choices, 30, 5, 15), 1);
  const std::vector<std::string> want = {"CHOOSE", "  1  ONE", "  2  TWO", "  3  THREE", "  4  FOUR"};
  EXPECT_EQ(seen, want);
  EXPECT_EQ(f.trimmed(12), "");  // closed: the screen is as before
}

TEST(choicebox, a_mouse_click_on_a_choice_line_picks_it) {
  struct row {
    const char* name;
    int cellrow, cellcol;
    int result;  // 0: the click is ignored and "4" answers
  };
  // The window: columns 25..54, title row 11, choices on rows 12..15.
  const row rows[] = {
      {"third line", 14, 30, 3},
      {"first column of the window", 12, 25, 1},
      {"left of the window", 14, 24, 4},
      {"title row", 11, 30, 4},
  };
  for (const row& rw : rows) {
    SCOPED_TRACE(rw.name);
    termfixture f;
    int calls = 0;
    f.t.hooks.edit = [&] {
      if (++calls > 1) return 0;
      EXPECT_EQ(f.t.mouse.target, mouse_target_choice);
      f.t.mouse.index = rw.cellrow * 80 + rw.cellcol;
      return mouse_choice_code;
    };
    f.tm.keys.push("4");
    EXPECT_EQ(choicebox(f.t, "CHOOSE", four_choices, 30, 5, 15), rw.result);
  }
}

TEST(choicebox, help_shows_the_page_and_the_prompt_goes_on) {
  struct row {
    const char* name;
    std::string keys;
    bool helpbyte;  // HELP is down only while its own byte is read, as a terminal reports it
  };
  const row rows[] = {
      {"FS H with the key table", keys({key::fs, 'H', key::down, key::ret}), false},
      {"FS alone without the key table", keys({key::fs}), true},
  };
  for (const row& rw : rows) {
    SCOPED_TRACE(rw.name);
    termfixture f;
    std::vector<int> shown;
    f.t.win.showhelp = [&](int page) { shown.push_back(page); };
    f.tm.keys.push(rw.keys);
    if (rw.helpbyte) {
      f.tm.keys.set_help(true);
      f.tm.keys.on_empty = [&] {
        if (++f.empties > 200000) throw testing::keysranout();
        f.tm.keys.set_help(false);
        if (f.empties == 1) f.tm.keys.push(keys({key::down, key::ret}));
      };
    }
    EXPECT_EQ(choicebox(f.t, "CHOOSE", four_choices, 30, 5, 1501), 2);
    EXPECT_EQ(shown, std::vector<int>{1501});
  }
}

TEST(barselect, moves_a_reverse_bar_and_leaves_the_ending_key) {
  termfixture f;
  win_open(f.t, 0, 0, 10, 4, 10, "");
  bool reversed_on_row_2 = false;
  f.tm.keys.on_empty = [&] {
    reversed_on_row_2 = (f.tm.attr(5, 2) & attrbit::reverse) != 0;
    f.tm.keys.push("q");
  };
  f.tm.keys.push(keys({key::down}));
  EXPECT_EQ(barselect(f.t, 1), 2);
  EXPECT_TRUE(reversed_on_row_2);
  EXPECT_EQ(f.t.win.lastkey, 'q');
  for (int r = 1; r <= 3; ++r) EXPECT_EQ(f.tm.attr(5, r), attr_white) << r;
}

TEST(win_message, holds_the_text_until_the_time_runs_out_and_closes) {
  termfixture f;
  std::string seen;
  f.tm.keys.on_empty = [&] {
    if (seen.empty()) seen = f.span(6, 10, 29);
  };
  EXPECT_EQ(win_message(f.t, 10, 4, 20, 3, "DONE", "LINE 1\nLINE 2", 2), 0);
  EXPECT_EQ(seen, "LINE 2");
  EXPECT_EQ(win_count(f.t), 0);
  EXPECT_GE(f.tm.clk.monotonic_ms(), 1000u);
}

}  // namespace
}  // namespace kob
