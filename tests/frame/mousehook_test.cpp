// The logger's mouse hook: clicks on the entry screen, in the memo form and in a choice prompt.
#include "frame/mousehook.h"

#include <gtest/gtest.h>

#include "frame/dialog.h"
#include "support/exits.h"
#include "term/choice.h"
#include "term/keyin.h"
#include "term/windows.h"

namespace kob {
namespace {

struct hookfixture : testing::testkob {
  hookfixture() {
    k.cfg.msp = 2;
    k.cfg.mwa = 1;
    k.cfg.ttp = 1;
    k.cfg.nop = 7;
    k.frame.keylinerow = 25;
    k.frame.clockrow = 1;
  }
  // A left click at the cell (row from 1, column from 0), the button released afterwards.
  int click(int row, int col, bool left = true) {
    int x = col * 8 + 3, y = (row - 1) * 16 + 5;
    tm.mse.push({left, !left, x, y});
    int r = mouse_hook(k);
    tm.mse.push({false, false, x, y});
    mouse_hook(k);
    return r;
  }
};

TEST(mouse_hook, clicks_on_the_entry_screen) {
  struct row {
    const char* name;
    int row, col;
    unsigned shift;
    int code;
    int index;  // -1: not looked at
  };
  // Entry status row 7; the form's data rows 9 and 11 under their column titles 8 and 10.
  const row rows[] = {
      {"call field", 9, 3, 0, mouse_code_field, 0},
      {"column title above the portable field", 8, 9, 0, mouse_code_field, 1},
      {"RST sent", 9, 28, 0, mouse_code_hisrst, -1},
      {"RST received", 9, 42, 0, mouse_code_myrst, -1},
      {"frequency", 9, 60, 0, mouse_code_freq, -1},
      {"mode", 9, 62, 0, mouse_code_mode, -1},
      {"code", 9, 70, 0, mouse_code_code, -1},
      {"grid locator", 9, 78, 0, mouse_code_grid, -1},
      {"QSL", 11, 43, 0, mouse_code_qsl, -1},
      {"QTH on the second row", 11, 20, 0, mouse_code_field, 16},
      {"CSD", 11, 78, 0, mouse_code_field, 19},
      {"page letter C", 7, 53, 0, mouse_code_page, 2},
      {"page letter L", 7, 71, 0, mouse_code_page, 11},
      {"PG: the page memo", 7, 72, 0, 67, mouse_index_page_memo},
      {"PG: the common memo", 7, 75, 0, 67, mouse_index_common_memo},
      {"H on the status row", 7, 79, 0, 72, -1},
      {"title row, columns 1 to 3", 1, 2, 0, 122, -1},
      {"the date", 1, 5, 0, 114, mouse_index_date},
      {"the time", 1, 21, 0, 114, mouse_index_time},
      {"the key line: F3", 25, 17, 0, 'c', -1},
      {"the key line with SHIFT: F20", 25, 79, shiftbit::shift, 't', -1},
      {"the log area", 4, 10, 0, 0, -1},
  };
  for (const row& rw : rows) {
    SCOPED_TRACE(rw.name);
    hookfixture f;
    f.k.t.mouse.target = mouse_target_entry + 3;
    f.k.t.mouse.index = -55;
    f.tm.keys.set_shift(rw.shift);
    EXPECT_EQ(f.click(rw.row, rw.col), rw.code);
    if (rw.index >= 0) {
      EXPECT_EQ(f.k.t.mouse.index, rw.index);
    }
  }
}

TEST(mouse_hook, a_held_button_counts_once_and_the_right_button_is_return) {
  hookfixture f;
  f.k.t.mouse.target = mouse_target_entry;
  f.tm.mse.push({true, false, 2 * 8 + 3, 8 * 16 + 5});
  EXPECT_EQ(mouse_hook(f.k), mouse_code_field);
  EXPECT_EQ(mouse_hook(f.k), 0);  // still held
  f.tm.mse.push({false, true, 0, 0});
  f.tm.mse.push({false, true, 0, 0});
  f.tm.mse.push({false, false, 0, 0});
  EXPECT_EQ(mouse_hook(f.k), key::ret);
  EXPECT_EQ(mouse_hook(f.k), 0);
}

// A terminal without key release events tells the SHIFT and CTRL of a click only in its report:
// they count as held while the click's code is processed, and no longer.
TEST(mouse_hook, the_reports_shift_and_ctrl_hold_for_the_clicks_code) {
  struct row {
    const char* name;
    mousestate press;
    int code;
    unsigned held;  // SHIFT and CTRL as the code's processing reads them
  } rows[] = {
      {"SHIFT on the key line: F11", {true, false, 3, 24 * 16 + 5, shiftbit::shift}, 'k', shiftbit::shift},
      {"SHIFT on the key line: F20", {true, false, 79 * 8, 24 * 16 + 5, shiftbit::shift}, 't', shiftbit::shift},
      {"no modifier: F1", {true, false, 3, 24 * 16 + 5, 0}, 'a', 0},
      {"CTRL on the key line: F2, CTRL held", {true, false, 8 * 8 + 3, 24 * 16 + 5, shiftbit::ctrl}, 'b', shiftbit::ctrl},
      {"CTRL+right button: RETURN, CTRL held", {false, true, 0, 0, shiftbit::ctrl}, key::ret, shiftbit::ctrl},
      {"SHIFT+CTRL on a field", {true, false, 3 * 8 + 3, 8 * 16 + 5, shiftbit::shift | shiftbit::ctrl}, mouse_code_field,
       shiftbit::shift | shiftbit::ctrl},
  };
  for (const row& rw : rows) {
    SCOPED_TRACE(rw.name);
    hookfixture f;
    f.k.t.mouse.target = mouse_target_entry;
    f.tm.mse.push(rw.press);
    mousestate up = rw.press;
    up.left = up.right = false;
    f.tm.mse.push(up);
    EXPECT_EQ(mouse_hook(f.k), rw.code);
    EXPECT_EQ(shiftstate(f.k.t, shiftbit::shift | shiftbit::ctrl), rw.held);
    mouse_hook(f.k);
    EXPECT_EQ(shiftstate(f.k.t, shiftbit::shift | shiftbit::ctrl), 0u) << "the next wait holds nothing";
  }
}

TEST(mouse_hook, with_msp_0_the_buttons_do_nothing) {
  hookfixture f;
  f.k.cfg.msp = 0;
  f.k.t.mouse.target = mouse_target_entry;
  EXPECT_EQ(f.click(9, 3), 0);
  EXPECT_EQ(f.click(9, 3, false), 0);
}

TEST(mouse_hook, clicks_in_the_memo_form) {
  struct row {
    const char* name;
    int row, col;
    int code, index;
  };
  // The memo window: columns 4..74, title row 12 (from 1), memo rows 13 and 14.
  const row rows[] = {
      {"page letter B", 12, 8, mouse_code_page, 1},
      {"the page memo row", 13, 40, mouse_code_memo, 0},
      {"the common memo row", 14, 20, mouse_code_memo, 1},
      {"outside the form", 20, 40, key::esc, -1},
      {"left of the form", 13, 2, key::esc, -1},
  };
  for (const row& rw : rows) {
    SCOPED_TRACE(rw.name);
    hookfixture f;
    dialog_open(f.k, 4, 11, 71, 3, "MEMO");
    f.k.t.mouse.target = mouse_target_memo;
    EXPECT_EQ(f.click(rw.row, rw.col), rw.code);
    if (rw.index >= 0) {
      EXPECT_EQ(f.k.t.mouse.index, rw.index);
    }
  }
}

TEST(mouse_hook, a_click_picks_a_line_of_a_choice_prompt) {
  hookfixture f;
  f.k.t.hooks.edit = [&] { return mouse_hook(f.k); };
  // Pressed on the third choice line (screen row 14 from 0), dragged one row down, released.
  int x = 35 * 8, y = 14 * 16 + 4;
  f.tm.mse.push({false, false, x, y});
  f.tm.mse.push({true, false, x, y});
  f.tm.mse.push({true, false, x, y});
  f.tm.mse.push({true, false, x, y});
  f.tm.mse.push({true, false, x, y + 16});
  f.tm.mse.push({false, false, x, y + 16});
  int r = choicebox(f.k.t, "CHOOSE", "1 ONE\n2 TWO\n3 THREE\n4 FOUR", 30, 5, 15);
  EXPECT_EQ(r, 4);
  EXPECT_EQ(f.k.t.mouse.target, mouse_target_none);
  EXPECT_EQ(f.k.t.mouse.index, 15 * 80 + 35);
}

TEST(dialog_open, the_window_goes_into_bank_0_with_the_dialog_colour) {
  hookfixture f;
  f.tm.m.gr.select(1, 0);
  dialog_open(f.k, 10, 5, 20, 4, "DIALOG");
  EXPECT_EQ(f.tm.m.gr.drawbank(), 1);
  EXPECT_EQ(f.tm.m.gr.point(15 * 8, 7 * 16), 0);  // bank 1 untouched
  f.tm.m.gr.select(0, -1);
  EXPECT_EQ(f.tm.m.gr.point(15 * 8, 7 * 16), win_dialog_colour);
  f.tm.m.gr.select(1, -1);
  dialog_close(f.k);
  EXPECT_EQ(f.tm.m.gr.drawbank(), 1);
  f.tm.m.gr.select(0, -1);
  EXPECT_EQ(f.tm.m.gr.point(15 * 8, 7 * 16), 0);
  EXPECT_EQ(win_count(f.k.t), 0);
}

}  // namespace
}  // namespace kob
