// The graphics ROM roles and stroke text on the graphics layer model.
#include "term/grlayer.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/testing/fakes.h"
#include "term/stroke.h"

namespace kob {
namespace {

int count(const machine& m, int x1, int y1, int x2, int y2, int colour) {
  int n = 0;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) n += m.gr.point(x, y) == colour;
  return n;
}

TEST(gr_screen, 255_leaves_each_item_unchanged) {
  testing::testmachine t;
  gr_init(t.m);
  gr_screen(t.m, gr_keep, gr_keep, 1, 1);
  EXPECT_EQ(t.m.gr.drawbank(), 1);
  EXPECT_EQ(t.m.gr.showbank(), 1);
  gr_screen(t.m, gr_keep, gr_keep, 0, gr_keep);  // the window operations draw on bank 0
  EXPECT_EQ(t.m.gr.drawbank(), 0);
  EXPECT_EQ(t.m.gr.showbank(), 1);
  gr_screen(t.m, gr_keep, gr_switch_off, gr_keep, gr_keep);
  EXPECT_FALSE(t.m.gr.shown());
  EXPECT_EQ(t.m.gr.settings.mode, 3);
  gr_screen(t.m, 2, gr_switch_on, gr_keep, 0);
  EXPECT_TRUE(t.m.gr.shown());
  EXPECT_EQ(t.m.gr.settings.mode, 2);
  EXPECT_EQ(t.m.gr.showbank(), 0);
  // Drawing goes to the drawing bank only.
  gr_screen(t.m, gr_keep, gr_keep, 1, 0);
  gr_pset(t.m, 5, 5, 9);
  EXPECT_EQ(t.m.gr.point(5, 5), 9);
  EXPECT_EQ(t.m.gr.shown_dot(5, 5), 0);
}

TEST(gr_line, kinds_with_colours_and_the_foreground) {
  struct row {
    const char* name;
    grkind kind;
    int colour, border;
    int corner, edge, inside;  // colours at (10,10), (15,10), (15,15)
  };
  const row rows[] = {
      {"line along the diagonal", grkind::line, 4, -1, 4, 0, 0},
      {"box outline", grkind::box, 5, -1, 5, 5, 0},
      {"filled box", grkind::fill, 6, -1, 6, 6, 6},
      {"filled with a border colour", grkind::fill_border, 6, 2, 2, 2, 6},
      {"foreground colour", grkind::box, -1, -1, 11, 11, 0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    testing::testmachine t;
    gr_init(t.m);
    gr_colors(t.m, gr_keep, gr_keep, 11);
    gr_line(t.m, 10, 10, 20, 20, r.colour, r.kind, r.border);
    EXPECT_EQ(gr_point(t.m, 10, 10), r.corner);
    EXPECT_EQ(gr_point(t.m, 15, 10), r.edge);
    EXPECT_EQ(gr_point(t.m, 16, 15), r.inside);
    EXPECT_EQ(gr_point(t.m, 21, 21), 0);
  }
}

TEST(gr_view, clips_drawing_and_paint) {
  testing::testmachine t;
  gr_view(t.m, 100, 100, 199, 199);
  gr_line(t.m, 0, 150, 639, 150, 3);
  EXPECT_EQ(count(t.m, 0, 150, 639, 150, 3), 100);
  gr_paint(t.m, 150, 120, 4, 3);
  EXPECT_EQ(count(t.m, 0, 0, 639, 399, 4), 100 * 50);
  EXPECT_EQ(gr_point(t.m, 99, 120), 0);
  EXPECT_EQ(gr_point(t.m, -1, 0), -1);
}

TEST(gr_clear, clears_the_drawing_bank_to_the_background) {
  testing::testmachine t;
  gr_line(t.m, 0, 0, 639, 399, 7, grkind::fill);
  gr_screen(t.m, gr_keep, gr_keep, 1, gr_keep);
  gr_pset(t.m, 1, 1, 5);
  gr_colors(t.m, gr_keep, 2, gr_keep);
  gr_clear(t.m);
  EXPECT_EQ(count(t.m, 0, 0, 639, 399, 2), 640 * 400);
  gr_screen(t.m, gr_keep, gr_keep, 0, gr_keep);
  EXPECT_EQ(gr_point(t.m, 1, 1), 7);  // the other bank kept its dots
}

TEST(gr_circle, full_circle_and_arcs_by_quadrant) {
  struct row {
    const char* name;
    int start, end;
    bool right, top, left, bottom;  // (cx+r, cy), (cx, cy-r), (cx-r, cy), (cx, cy+r)
  };
  const row rows[] = {
      {"full", 0, 0, true, true, true, true},
      {"upper right quarter", 0, 90, true, true, false, false},
      {"upper half", 0, 180, true, true, true, false},
      {"through 0 degrees", 270, 90, true, true, false, true},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    testing::testmachine t;
    gr_circle(t.m, 300, 200, 50, 9, r.start, r.end);
    EXPECT_EQ(gr_point(t.m, 350, 200) == 9, r.right);
    EXPECT_EQ(gr_point(t.m, 300, 150) == 9, r.top);
    EXPECT_EQ(gr_point(t.m, 250, 200) == 9, r.left);
    EXPECT_EQ(gr_point(t.m, 300, 250) == 9, r.bottom);
    EXPECT_EQ(gr_point(t.m, 300, 200), 0);
  }
}

TEST(gr_get, and_gr_put_copy_a_rectangle_back) {
  testing::testmachine t;
  gr_line(t.m, 8, 16, 23, 31, 10, grkind::fill_border, 13);
  grimage under = gr_get(t.m, 8, 16, 23, 31);
  EXPECT_EQ(under.width, 16);
  EXPECT_EQ(under.height, 16);
  gr_line(t.m, 0, 0, 100, 100, 1, grkind::fill);
  gr_put(t.m, 8, 16, under);
  EXPECT_EQ(gr_point(t.m, 8, 16), 13);
  EXPECT_EQ(gr_point(t.m, 12, 20), 10);
  EXPECT_EQ(gr_point(t.m, 24, 20), 1);
}

TEST(gr_palette, sets_one_entry) {
  testing::testmachine t;
  gr_palette(t.m, 9, 0x5A3);
  EXPECT_EQ(t.m.gr.palette(9), 0x5A3);
  gr_palette(t.m, 9, 0xF5A3);  // 12 bits only
  EXPECT_EQ(t.m.gr.palette(9), 0x5A3);
}

TEST(stroke_text, every_glyph_is_closed_and_painted_inside_its_box) {
  for (const strokeglyph& g : stroke_table()) {
    if (g.ch == '\0') continue;
    SCOPED_TRACE(std::string(1, g.ch));
    for (int size : {1, 3}) {  // 100 x 120 and 300 x 360 dots
      testing::testmachine t;
      int w = 100 * size, h = std::min(120 * size, 399 - 10);
      stroke_text(t.m, 10, 10, 0, std::string(1, g.ch), w, h, 7, 4);
      int outline = count(t.m, 0, 0, 639, 399, 7);
      int painted = count(t.m, 0, 0, 639, 399, 4);
      EXPECT_GT(outline, 0);
      EXPECT_GT(painted, 0);
      // A leak would paint the empty right part of the box too.
      EXPECT_EQ(count(t.m, 10 + w * 60 / 100, 10, 10 + w, 10 + h, 4), 0);
      EXPECT_EQ(count(t.m, 0, 0, 639, 399, 0) + outline + painted, 640 * 400);
      EXPECT_EQ(count(t.m, 0, 0, 9, 399, 7) + count(t.m, 0, 0, 639, 9, 7), 0);
    }
  }
}

TEST(stroke_text, spacing_default_entry_and_no_paint) {
  testing::testmachine t;
  stroke_text(t.m, 0, 0, 6, "I I?i", 20, 24, 7, -1);
  auto column_used = [&](int x1, int x2) { return count(t.m, x1, 0, x2, 30, 7) > 0; };
  // Boxes of 20 dots, each 20 + 6 after the previous: I at 0, blank at 26, I at 52, ? at 78,
  // i (the capital's entry) at 104.
  EXPECT_TRUE(column_used(0, 19));
  EXPECT_FALSE(column_used(26, 45));
  EXPECT_TRUE(column_used(52, 71));
  EXPECT_FALSE(column_used(78, 97));
  EXPECT_TRUE(column_used(104, 123));
  EXPECT_EQ(count(t.m, 0, 0, 639, 399, 4), 0);
  EXPECT_EQ(stroke_glyph('%').ch, '\0');
  EXPECT_EQ(stroke_glyph('k').ch, 'K');
}

TEST(stroke_text, paint_stays_in_the_box_at_the_screen_edge_and_in_tiny_sizes) {
  testing::testmachine t;
  stroke_text(t.m, 600, 380, 2, "OB8", 60, 60, 7, 4);
  stroke_text(t.m, 0, 0, 1, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.,", 4, 5, 7, 4);
  EXPECT_EQ(count(t.m, 0, 6, 599, 379, 4), 0);
}

}  // namespace
}  // namespace kob
