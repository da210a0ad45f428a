// Console output and direct text-screen writes: exact rows and attributes.
#include "term/conout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/fakes.h"
#include "support/text.h"

namespace kob {
namespace {

using testing::utf;

std::string trimmed(std::string row) {
  while (!row.empty() && row.back() == ' ') row.pop_back();
  return row;
}

std::string row_of(const testing::testmachine& t, int r) { return trimmed(t.row(r)); }

// Each cell's part as a letter: s single, L left half, R right half.
std::string parts(const testing::testmachine& t, int row, int from, int to) {
  std::string out;
  for (int c = from; c <= to; ++c) {
    half p = t.m.scr.at(c, row).part;
    out += p == half::single ? 's' : p == half::left ? 'L' : 'R';
  }
  return out;
}

TEST(esc_out, pc9801_no_in_either_case_suppresses_the_sequence) {
  struct row {
    const char* name;
    const char* value;  // nullptr: unset
    bool written;
  };
  const row rows[] = {{"unset", nullptr, true},   {"no", "no", false},
                      {"NO", "NO", false},        {"No prefix", "Nothing", false},
                      {"nO", "nO", false},        {"yes", "YES", true},
                      {"N alone", "N", true},     {"empty", "", true},
                      {"ON", "ON", true}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    testing::testmachine t;
    if (r.value) t.env.vars["PC9801"] = r.value;
    esc_out(t.m, "\x1b[>5h");
    EXPECT_EQ(t.m.con.cursor_hidden(), r.written);
    EXPECT_EQ(t.m.scr.cursor.shown, !r.written);
  }
}

TEST(esc_out, other_sequences_pass_through_to_the_console) {
  testing::testmachine t;
  esc_out(t.m, "\x1b[3;5fAB");
  EXPECT_EQ(t.m.scr.at(4, 2).code, 'A');
  EXPECT_EQ(t.m.scr.at(5, 2).code, 'B');
}

TEST(cls, clears_every_cell) {
  testing::testmachine t;
  putstr_at(t.m, 10, 10, "XYZ", attr_cyan);
  cls(t.m);
  for (int r = 0; r < screen_rows; ++r) EXPECT_EQ(row_of(t, r), "") << r;
}

TEST(conprintf, formats_short_and_long_lines_into_the_console) {
  testing::testmachine t;
  conprintf(t.m, "HAS=\x1b[36m%s\x1b[m 読込中。 (\x1b[33m%ld\x1b[m)", "HAMLOG.DBS", 1234L);
  EXPECT_EQ(row_of(t, 0), utf(u8"HAS=HAMLOG.DBS 読込中。 (1234)"));
  EXPECT_EQ(t.attr(4, 0), attr_cyan);
  EXPECT_EQ(t.attr(27, 0), 0xC1);  // yellow
  EXPECT_EQ(t.attr(3, 0), attr_white);

  testing::testmachine u;
  std::string longtext(300, 'x');
  conprintf(u.m, "%s|%d", longtext.c_str(), 42);
  // 300 + 3 characters wrap over four rows of 80.
  EXPECT_EQ(row_of(u, 3), std::string(60, 'x') + "|42");
}

TEST(putstr_at, half_cell_rule_at_both_ends) {
  struct row {
    const char* name;
    int col;
    const char* text;
    std::u8string want;
    std::string parts;  // columns 0..7
  };
  // The screen holds "漢字かな" in columns 0 to 7 before each write.
  const row rows[] = {
      {"start on a right half blanks its left half", 1, "A", u8" A字かな", "ssLRLRLR"},
      {"end just before a right half blanks that half", 0, "ABC", u8"ABC かな", "ssssLRLR"},
      {"both ends", 1, "XY", u8" XY かな", "ssssLRLR"},
      {"double-byte over halves", 1, "亜", u8" 亜 かな", "sLRsLRLR"},
      {"aligned double-byte keeps neighbours", 2, "亜", u8"漢亜かな", "LRLRLRLR"},
      {"exactly over one pair", 2, "AB", u8"漢ABかな", "LRssLRLR"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    testing::testmachine t;
    putstr_at(t.m, 0, 0, "漢字かな", attr_white);
    putstr_at(t.m, r.col, 0, r.text, attr_cyan);
    EXPECT_EQ(row_of(t, 0), utf(r.want));
    EXPECT_EQ(parts(t, 0, 0, 7), r.parts);
  }
}

TEST(putstr_at, every_written_cell_takes_attr_and_double_bytes_take_two_cells) {
  testing::testmachine t;
  putstr_at(t.m, 3, 4, "A日本B", 0x45);
  EXPECT_EQ(row_of(t, 4), utf(u8"   A日本B"));
  for (int c = 3; c <= 8; ++c) EXPECT_EQ(t.attr(c, 4), 0x45) << c;
  EXPECT_EQ(t.attr(9, 4), attr_white);
  EXPECT_EQ(t.m.scr.at(4, 4).code, 0x93FA);
  EXPECT_EQ(parts(t, 4, 3, 8), "sLRLRs");
}

TEST(putstr_at, double_byte_at_the_last_column_moves_to_the_next_row) {
  testing::testmachine t;
  putstr_at(t.m, 78, 0, "A漢B", attr_white);
  EXPECT_EQ(t.m.scr.at(78, 0).code, 'A');
  EXPECT_EQ(t.m.scr.at(79, 0).code, ' ');
  EXPECT_EQ(t.m.scr.at(79, 0).part, half::single);
  EXPECT_EQ(row_of(t, 1), utf(u8"漢B"));
}

TEST(putstr_at, stops_at_the_end_of_the_screen) {
  testing::testmachine t;
  putstr_at(t.m, 78, 24, "ABCDEF", attr_white);
  EXPECT_EQ(t.row(24).substr(78), "AB");
  putstr_at(t.m, 79, 24, "漢", attr_white);
  EXPECT_EQ(t.m.scr.at(79, 24).code, ' ');
  EXPECT_EQ(row_of(t, 0), "");
}

TEST(putstr_at, a_lead_byte_without_trail_shows_nothing) {
  testing::testmachine t;
  putstr_at(t.m, 0, 0, "A\x88" "1\x88", attr_white);
  EXPECT_EQ(row_of(t, 0), "A1");
}

TEST(putstr_at, negative_coordinates_are_the_console_position) {
  testing::testmachine t;
  t.m.con.write("\x1b[6;11f");
  putstr_at(t.m, -1, -1, "P", attr_white);
  putstr_at(t.m, 2, -1, "Q", attr_white);
  putstr_at(t.m, -1, 0, "R", attr_white);
  EXPECT_EQ(t.m.scr.at(10, 5).code, 'P');
  EXPECT_EQ(t.m.scr.at(2, 5).code, 'Q');
  EXPECT_EQ(t.m.scr.at(10, 0).code, 'R');
  // Writing straight into the screen does not move the console.
  EXPECT_EQ(t.m.con.col(), 10);
}

TEST(put_cell, half_cell_rule_on_both_neighbours) {
  struct row {
    const char* name;
    int col;
    std::u8string want;
    std::string parts;
  };
  const row rows[] = {
      {"on a left half", 2, u8"漢* かな", "LRssLRLR"},
      {"on a right half", 3, u8"漢 *かな", "LRssLRLR"},
      {"on a single cell", 8, u8"漢字かな*", "LRLRLRLRs"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    testing::testmachine t;
    putstr_at(t.m, 0, 3, "漢字かな", attr_white);
    put_cell(t.m, 3 * 80 + r.col, '*', attr_blue);
    EXPECT_EQ(row_of(t, 3), utf(r.want));
    EXPECT_EQ(parts(t, 3, 0, static_cast<int>(r.parts.size()) - 1), r.parts);
    EXPECT_EQ(t.attr(r.col, 3), attr_blue);
  }
  testing::testmachine t;
  put_cell(t.m, 2000, '*', attr_white);  // past the screen: nothing
  put_cell(t.m, 1999, '*', attr_white);
  EXPECT_EQ(t.m.scr.at(79, 24).code, '*');
}

TEST(fill_attr, sets_the_rectangle_only) {
  testing::testmachine t;
  putstr_at(t.m, 0, 1, "ABCDEF", attr_white);
  fill_attr(t.m, 4, 2, 1, 1, attr_cyan);
  for (int r = 0; r <= 3; ++r)
    for (int c = 0; c <= 5; ++c) {
      bool in = c >= 1 && c <= 4 && r >= 1 && r <= 2;
      EXPECT_EQ(t.attr(c, r), in ? attr_cyan : attr_white) << c << "," << r;
    }
  EXPECT_EQ(row_of(t, 1), "ABCDEF");
}

TEST(fill_char, keeps_attributes_and_blanks_halves_at_the_edges) {
  testing::testmachine t;
  putstr_at(t.m, 0, 0, "漢字かな", attr_cyan);
  putstr_at(t.m, 0, 1, "漢字かな", attr_cyan);
  fill_char(t.m, 1, 0, 4, 1, '.');
  for (int r = 0; r <= 1; ++r) {
    EXPECT_EQ(row_of(t, r), utf(u8" .... な")) << r;
    EXPECT_EQ(parts(t, r, 0, 7), "ssssssLR");
    for (int c = 0; c <= 7; ++c) EXPECT_EQ(t.attr(c, r), attr_cyan) << c;
  }
}

TEST(draw_frame, corners_in_any_order_draw_the_same_frame) {
  const int corners[][4] = {{2, 1, 6, 4}, {6, 4, 2, 1}, {6, 1, 2, 4}, {2, 4, 6, 1}};
  const std::vector<std::string> want = {
      "  \x9C\x95\x95\x95\x9D", "  \x96   \x96", "  \x96   \x96", "  \x9E\x95\x95\x95\x9F"};
  for (const auto& k : corners) {
    SCOPED_TRACE(testing::show(std::to_string(k[0]) + "," + std::to_string(k[1]) + "-" +
                               std::to_string(k[2]) + "," + std::to_string(k[3])));
    testing::testmachine t;
    draw_frame(t.m, k[0], k[1], k[2], k[3], 0x85);
    for (int r = 0; r < 4; ++r) {
      std::string got;
      for (int c = 0; c <= 6; ++c) got += static_cast<char>(t.m.scr.at(c, r + 1).code);
      EXPECT_EQ(got, want[r]) << "row " << r + 1;
    }
    EXPECT_EQ(t.attr(2, 1), 0x85);
    EXPECT_EQ(t.attr(4, 4), 0x85);
    EXPECT_EQ(t.attr(4, 2), attr_white);  // the inside is left alone
  }
}

TEST(draw_frame, is_held_inside_the_screen) {
  testing::testmachine t;
  draw_frame(t.m, -5, -3, 120, 40, attr_white);
  EXPECT_EQ(t.m.scr.at(0, 0).code, sym::top_left);
  EXPECT_EQ(t.m.scr.at(79, 0).code, sym::top_right);
  EXPECT_EQ(t.m.scr.at(0, 24).code, sym::bottom_left);
  EXPECT_EQ(t.m.scr.at(79, 24).code, sym::bottom_right);
  EXPECT_EQ(t.m.scr.at(40, 24).code, sym::horizontal);
  EXPECT_EQ(t.m.scr.at(79, 12).code, sym::vertical);
}

TEST(draw_frame, a_negative_corner_is_the_console_position_and_the_far_one_is_held_inside) {
  testing::testmachine t;
  t.m.con.write("\x1b[6;11f");  // column 10, row 5
  draw_frame(t.m, -1, -1, 120, 40, attr_white);
  EXPECT_EQ(t.m.scr.at(10, 5).code, sym::top_left);
  EXPECT_EQ(t.m.scr.at(79, 5).code, sym::top_right);
  EXPECT_EQ(t.m.scr.at(10, 24).code, sym::bottom_left);
  EXPECT_EQ(t.m.scr.at(79, 24).code, sym::bottom_right);
  EXPECT_EQ(t.m.scr.at(0, 0).code, ' ');
  EXPECT_EQ(t.m.scr.at(9, 5).code, ' ');
}

TEST(draw_frame, help_viewer_frame_over_a_double_byte_character) {
  testing::testmachine t;
  putstr_at(t.m, 79, 5, "A", attr_white);
  putstr_at(t.m, 78, 6, "漢", attr_white);
  draw_frame(t.m, 0, 0, 79, 23, 0x85);
  EXPECT_EQ(t.m.scr.at(79, 6).code, sym::vertical);
  EXPECT_EQ(t.m.scr.at(78, 6).code, ' ');
  EXPECT_EQ(t.m.scr.at(78, 6).part, half::single);
}

TEST(cursor, set_moves_hardware_and_console_cursor) {
  testing::testmachine t;
  cursor_set(t.m, 10, 3);
  EXPECT_EQ(t.m.scr.cursor.col, 10);
  EXPECT_EQ(t.m.scr.cursor.row, 3);
  t.m.con.write("Z");
  EXPECT_EQ(t.m.scr.at(10, 3).code, 'Z');
  cursor_set(t.m, -1, 7);
  EXPECT_EQ(t.m.con.col(), 11);
  EXPECT_EQ(t.m.con.row(), 7);
  cursor_set_hw(t.m, 40, 20);
  EXPECT_EQ(t.m.scr.cursor.col, 40);
  EXPECT_EQ(t.m.scr.cursor.row, 20);
  EXPECT_EQ(t.m.con.col(), 11);
  EXPECT_EQ(t.m.con.row(), 7);
}

TEST(cursor, show_is_independent_of_later_console_text) {
  testing::testmachine t;
  t.m.con.write("\x1b[>5h");
  EXPECT_FALSE(t.m.scr.cursor.shown);
  cursor_show(t.m, true);
  t.m.con.write("abc");
  EXPECT_TRUE(t.m.scr.cursor.shown);
  t.m.con.write("\x1b[>5l");
  cursor_show(t.m, false);
  EXPECT_FALSE(t.m.scr.cursor.shown);
}

TEST(cursor, form_holds_lines_in_the_cell_and_counts_from_the_bottom) {
  struct row {
    const char* name;
    int flags, rate, top, bottom;
    int want_top, want_bottom;
    bool blink;
  };
  const row rows[] = {
      {"normal full block", 0, 12, 0, 19, 0, 15, true},
      {"overwrite block from the bottom", 2, 12, 0, 19, 0, 15, true},
      {"insert: bottom five lines", 2, 12, 0, 4, 11, 15, true},
      {"steady underline", 1, 0, 14, 15, 14, 15, false},
      {"reversed lines", 0, 12, 9, 3, 3, 9, true},
      {"negative lines", 3, 5, -4, 2, 13, 15, false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    testing::testmachine t;
    cursor_form(t.m, r.flags, r.rate, r.top, r.bottom);
    EXPECT_EQ(t.m.scr.cursor.top, r.want_top);
    EXPECT_EQ(t.m.scr.cursor.bottom, r.want_bottom);
    EXPECT_EQ(t.m.scr.cursor.blink, r.blink);
    EXPECT_EQ(t.m.scr.cursor.rate, r.rate);
  }
}

TEST(graphics_show, switches_the_layer) {
  testing::testmachine t;
  graphics_show(t.m, false);
  EXPECT_FALSE(t.m.gr.shown());
  graphics_show(t.m, true);
  EXPECT_TRUE(t.m.gr.shown());
}

}  // namespace
}  // namespace kob
