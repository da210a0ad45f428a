// The logger's dialog windows over the entry screen's frame: the colours the terminal shows
// beside and under them.
#include "frame/dialog.h"

#include <gtest/gtest.h>

#include "frame/screenframe.h"
#include "platform/cellbg.h"
#include "support/exits.h"
#include "term/windows.h"

namespace kob {
namespace {

struct framefixture : testing::testkob {
  framefixture() {
    k.cfg.ttp = 1;
    k.cfg.nop = 7;
    k.cfg.hap = 16;
    k.cfg.uzp = 24;
    k.cfg.cmp = 25;
    k.cfg.rsx = -1;
    k.cfg.pas = 0;
    win_colours(k.t, 13, 11);
    screen_frame(k);
  }
  // The colour the terminal shows behind the cell (column and row from 0).
  int colour(int col, int row) {
    bg.update(k.m.gr);
    return bg.cells[textscreen::index(col, row)].whole;
  }
  cellbg bg;
};

// Rows 16 to 19 of the worked-before area, on its band; the window starts at column 1, so its
// box reaches into column 0 by one or two dots, over the band whose edge leaves three dots of
// the frame there.
constexpr int top = 15, height = 4;

TEST(dialog, column_0_beside_a_window_keeps_the_band_colour) {
  const struct {
    const char* name;
    int eps;
  } rows[] = {
      {"EPS=0: the box two dots into column 0, as many band as frame dots left", 0},
      {"EPS=1: one dot into column 0", 1},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    framefixture f;
    win_maker(f.k.t, r.eps);
    ASSERT_EQ(f.colour(0, top + 1), palrole::background2) << "the band before any window";
    dialog_open(f.k, 1, top, 30, height, "TITLE");
    for (int row = top; row < top + height; ++row) {
      SCOPED_TRACE(row);
      EXPECT_EQ(f.colour(0, row), palrole::background2) << "the band, not the frame's colour";
      EXPECT_EQ(f.colour(5, row), row == top ? 13 : win_dialog_colour) << "the window itself";
    }
    dialog_close(f.k);
    for (int row = top; row < top + height; ++row) EXPECT_EQ(f.colour(0, row), palrole::background2);
  }
}

TEST(dialog, a_window_closed_over_another_gives_back_the_colours_as_they_were) {
  framefixture f;
  win_maker(f.k.t, 0);
  dialog_open(f.k, 1, top, 30, height, "UNDER");
  // The second window covers column 0 whole; closing it puts back the dots under it, which keep
  // the order they were drawn in: the band still lies over the frame.
  dialog_open(f.k, 0, top + 1, 10, 2, "OVER");
  EXPECT_EQ(f.colour(0, top + 2), win_dialog_colour);
  dialog_close(f.k);
  for (int row = top + 1; row < top + height; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(f.colour(0, row), palrole::background2);
    EXPECT_EQ(f.colour(5, row), win_dialog_colour);
  }
}

}  // namespace
}  // namespace kob
