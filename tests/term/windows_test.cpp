// Pop-up windows: nesting, the saved cells and graphics, the box edges and the teletype print.
#include "term/windows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/text.h"
#include "platform/termrender.h"
#include "term/conout.h"
#include "termfixture.h"

namespace kob {
namespace {

using testing::termfixture;
using testing::utf;

std::vector<cell> all_cells(const textscreen& s) {
  std::vector<cell> v;
  for (int i = 0; i < screen_cols * screen_rows; ++i) v.push_back(s.at(i));
  return v;
}

std::vector<uint8_t> all_dots(const graphics& g) { return g.get(0, 0, gr_width - 1, gr_height - 1).dots; }

// A busy screen: every cell a letter in its own colour, a double-byte character here and there,
// and a graphics pattern, so that anything not put back shows.
void fill_busy(termfixture& f) {
  for (int r = 0; r < screen_rows; ++r)
    for (int c = 0; c < screen_cols; ++c)
      f.tm.m.scr.put_single(c, r, static_cast<uint8_t>('A' + (r + c) % 26),
                            static_cast<uint8_t>(0x21 + ((r * 7 + c) % 7) * 0x20));
  for (int r = 0; r < screen_rows; r += 3) putstr_at(f.tm.m, 9, r, "漢字テスト", 0xC1);
  for (int y = 0; y < gr_height; ++y)
    for (int x = 0; x < gr_width; ++x) f.tm.m.gr.pset(x, y, (x / 5 + y / 3) % 16);
}

TEST(win_open, a_second_window_turns_the_first_inactive_and_closing_it_turns_it_back) {
  struct row {
    const char* name;
    int active, inactive;
  };
  const row rows[] = {{"set-up program colours", 7, 8}, {"logger colours", 13, 11}};
  for (const row& rw : rows) {
    SCOPED_TRACE(rw.name);
    termfixture f;
    win_colours(f.t, rw.active, rw.inactive);
    win_open(f.t, 10, 5, 30, 6, win_dialog_colour, "ONE");
    // A dot of the first window's title bar and one of its left frame edge, clear of the second.
    auto bar = [&] { return f.tm.m.gr.point(12 * 8, 5 * 16 + 4); };
    auto edge = [&] { return f.tm.m.gr.point(10 * 8 - 1, 9 * 16); };
    EXPECT_EQ(bar(), rw.active);
    EXPECT_EQ(edge(), rw.active);
    EXPECT_EQ(f.tm.m.gr.point(20 * 8, 8 * 16), win_dialog_colour);
    EXPECT_EQ(f.tm.attr(10, 5), win_title_active);

    win_open(f.t, 30, 8, 20, 4, win_dialog_colour, "TWO");
    EXPECT_EQ(bar(), rw.inactive);
    EXPECT_EQ(edge(), rw.inactive);
    EXPECT_EQ(f.tm.attr(10, 5), win_title_inactive);
    EXPECT_EQ(f.tm.attr(30, 8), win_title_active);
    EXPECT_EQ(f.tm.m.gr.point(35 * 8, 8 * 16 + 4), rw.active);

    win_close(f.t);
    EXPECT_EQ(bar(), rw.active);
    EXPECT_EQ(edge(), rw.active);
    EXPECT_EQ(f.tm.attr(10, 5), win_title_active);
    EXPECT_EQ(f.span(5, 10, 39), "ONE");
  }
}

TEST(win_open, geometry_is_held_inside_the_screen) {
  struct row {
    const char* name;
    int col, row, width, height;
    int left, top, right, bottom;
  };
  const row rows[] = {
      {"cut at column 75", 75, 3, 20, 4, 75, 3, 79, 6},
      {"cut at the bottom", 0, 22, 10, 6, 0, 22, 9, 24},
      {"column and row held", 90, 30, 5, 5, 79, 24, 79, 24},
      {"fits", 4, 10, 71, 3, 4, 10, 74, 12},
  };
  for (const row& rw : rows) {
    SCOPED_TRACE(rw.name);
    termfixture f;
    win_open(f.t, rw.col, rw.row, rw.width, rw.height, win_dialog_colour, "TITLE");
    EXPECT_EQ(win_rect(f.t, 0), rw.left);
    EXPECT_EQ(win_rect(f.t, 1), rw.top);
    EXPECT_EQ(win_rect(f.t, 2), rw.right);
    EXPECT_EQ(win_rect(f.t, 3), rw.bottom);
    win_close(f.t);
    EXPECT_EQ(win_rect(f.t, 0), -1);
  }
}

TEST(win_open, the_box_edges_follow_the_display_maker) {
  struct row {
    const char* name;
    int eps;
    int x1, x2;
  };
  // Window cells 10..19: NEC takes both edges one dot further left.
  const row rows[] = {{"EPS=0 (NEC)", 0, 78, 159}, {"EPS=1 (EPSON)", 1, 79, 160}};
  for (const row& rw : rows) {
    SCOPED_TRACE(rw.name);
    termfixture f;
    win_maker(f.t, rw.eps);
    win_open(f.t, 10, 4, 10, 3, win_dialog_colour, "");
    EXPECT_EQ(win_rect_dots(f.t, 0), rw.x1);
    EXPECT_EQ(win_rect_dots(f.t, 1), 4 * 16 - 1);
    EXPECT_EQ(win_rect_dots(f.t, 2), rw.x2);
    EXPECT_EQ(win_rect_dots(f.t, 3), 6 * 16 + 16);
    EXPECT_EQ(f.tm.m.gr.point(rw.x1 - 1, 5 * 16), 0);
    EXPECT_EQ(f.tm.m.gr.point(rw.x1, 5 * 16), 7);
    EXPECT_EQ(f.tm.m.gr.point(rw.x2, 5 * 16), 7);
    EXPECT_EQ(f.tm.m.gr.point(rw.x2 + 1, 5 * 16), 0);
  }
}

TEST(win_open, thirty_nested_windows_close_to_the_exact_screen_and_graphics) {
  termfixture f;
  fill_busy(f);
  const auto cells = all_cells(f.tm.m.scr);
  const auto dots = all_dots(f.tm.m.gr);
  // Staggered so that edges cut double-byte characters and boxes overlap frames and title bars.
  for (int i = 0; i < 32; ++i)
    win_open(f.t, (i * 3) % 60 + 1, i % 20, 8 + i % 13, 3 + i % 4, 10, "WINDOW");
  EXPECT_EQ(win_count(f.t), 32);
  for (int i = 0; i < 32; ++i) win_close(f.t);
  EXPECT_EQ(win_count(f.t), 0);
  EXPECT_TRUE(all_cells(f.tm.m.scr) == cells);
  EXPECT_TRUE(all_dots(f.tm.m.gr) == dots);
  win_close(f.t);  // one close too many changes nothing
  EXPECT_TRUE(all_cells(f.tm.m.scr) == cells);
}

// Opening and closing a window redraws its area only, with the bytes a renderer that works out
// every cell would send (it sees the screens as copies at another address each frame).
TEST(win_open, opening_and_closing_renders_only_the_area_of_the_window) {
  termfixture f;
  fill_busy(f);
  termrender r, every;
  textscreen scr_copy[2];
  graphics gr_copy[2];
  int n = 0;
  auto frame = [&] {
    std::string out, want;
    r.frame(f.tm.m.scr, f.tm.m.gr, out);
    scr_copy[n % 2] = f.tm.m.scr;
    gr_copy[n % 2] = f.tm.m.gr;
    every.frame(scr_copy[n % 2], gr_copy[n % 2], want);
    ++n;
    EXPECT_EQ(out, want);
    return out;
  };
  frame();
  constexpr int col = 20, row = 5, width = 30, height = 8;
  // The box may reach a dot into the cells around the window.
  constexpr int area = (width + 2) * (height + 2);
  win_open(f.t, col, row, width, height, 10, "WINDOW");
  EXPECT_FALSE(frame().empty());
  EXPECT_GT(r.visited(), width * height / 2);
  EXPECT_LE(r.visited(), area);
  win_close(f.t);
  EXPECT_FALSE(frame().empty());
  EXPECT_LE(r.visited(), area);
  frame();
  EXPECT_EQ(r.visited(), 0);
}

TEST(win_open, a_double_byte_character_cut_by_the_edge_comes_back_whole) {
  termfixture f;
  putstr_at(f.tm.m, 9, 3, "漢字", attr_white);  // cells 9..12
  win_open(f.t, 10, 2, 5, 3, 10, "");             // covers the right half of 漢
  EXPECT_EQ(f.tm.m.scr.at(9, 3).code, ' ');       // no half character outside the window
  win_close(f.t);
  EXPECT_EQ(f.span(3, 9, 12), utf(u8"漢字"));
}

TEST(win_print, text_enters_on_the_bottom_row_and_moves_up) {
  struct row {
    const char* name;
    const char* text;
    std::vector<std::u8string> rows;  // the three content rows
  };
  const row rows[] = {
      {"three lines", "a\nb\nc", {u8"a", u8"b", u8"c"}},
      {"carriage returns leave no mark", "a\r\nb\r\n", {u8"a", u8"b", u8""}},
      {"a long text wraps onto a new bottom row", "ABCDEFGHIJKL", {u8"", u8"ABCDEFGHIJ", u8"KL"}},
      {"colour sequences take no room", "\e[33mAB\e[mC", {u8"", u8"", u8"ABC"}},
      {"a double-byte character never straddles the edge", "ABCDEFGHI漢",
       {u8"", u8"ABCDEFGHI", u8"漢"}},
  };
  for (const row& rw : rows) {
    SCOPED_TRACE(rw.name);
    termfixture f;
    win_open(f.t, 20, 5, 10, 4, 10, "MSG");
    f.tm.m.con.move(3, 20);
    win_print(f.t, rw.text);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(f.span(6 + i, 20, 29), utf(rw.rows[i])) << "row " << i;
    EXPECT_EQ(f.span(5, 20, 29), "MSG");
    EXPECT_EQ(f.tm.m.con.col(), 3);
    EXPECT_EQ(f.tm.m.con.row(), 20);
  }
}

TEST(win_print, a_colour_sequence_colours_the_following_cells_and_the_next_call_goes_on) {
  termfixture f;
  win_open(f.t, 0, 0, 20, 3, 10, "");
  win_print(f.t, "  \e[42m1\e[m  ABC");
  win_print(f.t, "DE");
  EXPECT_EQ(f.span(2, 0, 19), "  1  ABCDE");
  EXPECT_EQ(f.tm.attr(2, 2), 0x85);
  EXPECT_EQ(f.tm.attr(5, 2), attr_white);
}

TEST(text_save, the_three_restore_modes) {
  termfixture f;
  putstr_at(f.tm.m, 0, 0, "SAVED", attr_white);
  text_save(f.t, 4, 0, 0, 0);  // corners in any order
  putstr_at(f.tm.m, 0, 0, "XXXXX", attr_white);
  text_restore(f.t, 1);
  EXPECT_EQ(f.trimmed(0), "SAVED");
  putstr_at(f.tm.m, 0, 0, "YYYYY", attr_white);
  text_restore(f.t, 0);  // the copy kept by mode 1 is still there
  EXPECT_EQ(f.trimmed(0), "SAVED");
  putstr_at(f.tm.m, 0, 0, "ZZZZZ", attr_white);
  text_restore(f.t, 0);  // nothing left: no change
  EXPECT_EQ(f.trimmed(0), "ZZZZZ");
  text_save(f.t, 0, 0, 4, 0);
  putstr_at(f.tm.m, 0, 0, "QQQQQ", attr_white);
  text_restore(f.t, 2);
  EXPECT_EQ(f.trimmed(0), "QQQQQ");
  text_restore(f.t, 0);
  EXPECT_EQ(f.trimmed(0), "QQQQQ");
}

TEST(win_title, rewrites_the_title_row_padded_to_the_width) {
  termfixture f;
  win_open(f.t, 10, 3, 8, 3, 10, "LONG TITLE TEXT");
  EXPECT_EQ(f.span(3, 10, 17), "LONG TIT");
  EXPECT_EQ(f.tm.m.scr.at(18, 3).code, ' ');
  win_title(f.t, "NEW", 0);
  EXPECT_EQ(f.span(3, 10, 17), "NEW");
  EXPECT_EQ(f.tm.attr(17, 3), win_title_active);
  win_title(f.t, "RED", 0x41);
  EXPECT_EQ(f.tm.attr(10, 3), 0x41);
}

}  // namespace
}  // namespace kob
