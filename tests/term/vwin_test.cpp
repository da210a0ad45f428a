// The CW terminal window: line modes, tabs, double-byte characters at the edge, scrolling, close.
#include "term/vwin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sjis.h"
#include "platform/testing/fakes.h"
#include "support/text.h"
#include "term/conout.h"
#include "term/term.h"

namespace kob {
namespace {

using testing::utf;

constexpr uint8_t win_attr = 0xA1;  // cyan

struct winfixture {
  testing::testmachine tm;
  term t{tm.m};
  winfixture(int width, int height, bool save = false) {
    vwin_open(t, 2, 3, width, height, win_attr, save);
  }
  void send(std::string_view bytes, uint8_t attr = vwin_default_attr) {
    for (char c : bytes) vwin_putc(t, static_cast<uint8_t>(c), attr);
  }
  // One window row as UTF-8, trailing blanks removed.
  std::string row(int r) const {
    std::string out;
    const vwin& w = t.win_cw;
    for (int c = 0; c < w.width; ++c) {
      const cell& x = tm.m.scr.at(w.left + c, w.top + r);
      if (x.part == half::right) continue;
      out += sjis_cell_utf8(x.code, x.part == half::left);
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
  }
};

TEST(vwin, line_modes_text_tabs_and_double_bytes) {
  struct row {
    const char* name;
    int mode;  // -1: as opened
    int width;
    std::string input;
    std::vector<std::u8string> rows;  // the window's first rows
    int col, line;                    // cursor afterwards
  };
  const row rows[] = {
      {"as opened LF starts a line", -1, 10, "AB\nC", {u8"AB", u8"C"}, 1, 1},
      {"as opened CR does nothing", -1, 10, "AB\rC", {u8"ABC", u8""}, 3, 0},
      {"mode 2: CR starts a line", 2, 10, "AB\rC", {u8"AB", u8"C"}, 1, 1},
      {"mode 2: LF shows nothing", 2, 10, "AB\nC", {u8"ABC", u8""}, 3, 0},
      {"mode 3: both, CR LF gives two lines", 3, 10, "A\r\nB", {u8"A", u8"", u8"B"}, 1, 2},
      {"mode 0: neither", 0, 10, "A\r\nB", {u8"AB"}, 2, 0},
      {"tab to the next multiple of 8", -1, 20, "A\tB\tC", {u8"A       B       C"}, 17, 0},
      {"tab at a multiple moves a whole stop", -1, 20, "\tX", {u8"        X"}, 9, 0},
      {"tab is held at the right edge", -1, 12, "ABCDEFGHIJ\tX", {u8"ABCDEFGHIJ", u8"X"}, 1, 1},
      {"wrap past the last column", -1, 3, "ABCDE", {u8"ABC", u8"DE"}, 2, 1},
      {"double-byte characters take two cells", -1, 10, "漢字A", {u8"漢字A"}, 5, 0},
      {"double-byte at the last column", -1, 5, "ABCD漢", {u8"ABCD", u8"漢"}, 2, 1},
      {"double-byte filling the last two columns", -1, 5, "ABC漢", {u8"ABC漢", u8""}, 0, 1},
      {"lead byte then a trail byte no character uses: one wide cell", -1, 10, "\x88" "A" "B", {u8"\u3000B"}, 3, 0},
      {"lead byte then a kanji's trail byte", -1, 10, "\x8A" "\xBF", {u8"漢"}, 2, 0},
      {"lead byte then a digit", -1, 10, "X\x93" "1", {u8"X1"}, 2, 0},
      {"lead byte forgotten at LF", -1, 10, "\x8A\nb", {u8"", u8"b"}, 1, 1},
      {"a full row wraps, then LF gives an empty row", -1, 3, "ABC\nD", {u8"ABC", u8"", u8"D"},
       1, 2},
      {"control codes show as glyphs", -1, 10, "\x01\x1b", {u8"☺←"}, 2, 0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    winfixture f(r.width, 4);
    if (r.mode >= 0) vwin_mode(f.t, r.mode);
    f.send(r.input);
    for (size_t i = 0; i < r.rows.size(); ++i)
      EXPECT_EQ(f.row(static_cast<int>(i)), utf(r.rows[i])) << "row " << i;
    EXPECT_EQ(f.t.win_cw.col, r.col);
    EXPECT_EQ(f.t.win_cw.row, r.line);
  }
}

TEST(vwin, double_byte_at_the_last_column_leaves_a_blank_in_attr) {
  winfixture f(5, 3);
  f.send("ABCD");
  vwin_putc(f.t, 0x8A, 0x41);
  vwin_putc(f.t, 0xBF, 0x41);
  const vwin& w = f.t.win_cw;
  const cell& edge = f.tm.m.scr.at(w.left + 4, w.top);
  EXPECT_EQ(edge.code, ' ');
  EXPECT_EQ(edge.part, half::single);
  EXPECT_EQ(edge.attr, 0x41);
  EXPECT_EQ(f.tm.m.scr.at(w.left, w.top + 1).part, half::left);
  EXPECT_EQ(f.tm.m.scr.at(w.left, w.top + 1).attr, 0x41);
  EXPECT_EQ(f.tm.m.scr.at(w.left + 5, w.top).code, ' ');  // nothing beyond the window
}

TEST(vwin, the_cursor_is_the_reverse_bit_under_it) {
  winfixture f(10, 3);
  const vwin& w = f.t.win_cw;
  auto attr_at = [&](int c, int r) { return f.tm.m.scr.at(w.left + c, w.top + r).attr; };
  // Opening leaves the screen's attribute under the window and reverses the cell at (0, 0).
  EXPECT_EQ(attr_at(0, 0), attr_white ^ attrbit::reverse);
  f.send("AB");
  EXPECT_EQ(attr_at(0, 0), win_attr);
  EXPECT_EQ(attr_at(1, 0), win_attr);
  EXPECT_EQ(attr_at(2, 0), attr_white ^ attrbit::reverse);
  vwin_putc(f.t, 'C', 0x45);  // an explicit attribute, reverse included
  EXPECT_EQ(attr_at(2, 0), 0x45);
  vwin_cursor(f.t, false);
  EXPECT_EQ(attr_at(3, 0), attr_white);
  f.send("D");
  EXPECT_EQ(attr_at(4, 0), attr_white);
  vwin_cursor(f.t, true);
  EXPECT_EQ(attr_at(4, 0), attr_white ^ attrbit::reverse);
  // A held lead byte moves nothing.
  f.send("\x8A");
  EXPECT_EQ(attr_at(4, 0), attr_white ^ attrbit::reverse);
}

TEST(vwin, new_line_clears_the_row_and_the_last_row_scrolls) {
  testing::testmachine tm;
  term t{tm.m};
  for (int r = 0; r < 25; ++r) putstr_at(tm.m, 0, r, std::string(80, '#'), attr_white);
  vwin_open(t, 10, 5, 6, 3, win_attr, false);
  for (char c : std::string("ab\ncdefg\nij\nk")) vwin_putc(t, static_cast<uint8_t>(c), 255);
  EXPECT_EQ(tm.row(4).substr(8, 10), "##########");
  EXPECT_EQ(tm.row(5).substr(8, 10), "##cdefg ##");
  EXPECT_EQ(tm.row(6).substr(8, 10), "##ij    ##");
  EXPECT_EQ(tm.row(7).substr(8, 10), "##k     ##");
  EXPECT_EQ(tm.row(8).substr(8, 10), "##########");
  // The blanks of a new line and of the scrolled-in row are in the window's attribute.
  EXPECT_EQ(tm.attr(13, 6), win_attr);
  EXPECT_EQ(tm.attr(15, 7), win_attr);
  EXPECT_EQ(t.win_cw.row, 2);
}

TEST(vwin, close_puts_back_the_save_area_or_blanks_in_white) {
  for (bool save : {true, false}) {
    SCOPED_TRACE(save ? "with a save area" : "without");
    testing::testmachine tm;
    term t{tm.m};
    putstr_at(tm.m, 0, 1, "0123456789", 0x41);
    putstr_at(tm.m, 0, 2, "漢字かな", 0x81);
    vwin_open(t, 3, 1, 4, 2, win_attr, save);
    for (char c : std::string("wxyzWX")) vwin_putc(t, static_cast<uint8_t>(c), 255);
    EXPECT_EQ(tm.row(1).substr(0, 10), "012wxyz789");
    vwin_close(t);
    EXPECT_FALSE(t.win_cw.open);
    if (save) {
      EXPECT_EQ(tm.row(1).substr(0, 10), "0123456789");
      EXPECT_EQ(tm.attr(3, 1), 0x41);
      // The pair cut by the window's left edge was broken by the writes; no half stays.
      EXPECT_EQ(tm.row(2).substr(0, 8), utf(u8"漢  か"));
      EXPECT_EQ(tm.m.scr.at(2, 2).part, half::single);
    } else {
      EXPECT_EQ(tm.row(1).substr(0, 10), "012    789");
      for (int c = 3; c <= 6; ++c) EXPECT_EQ(tm.attr(c, 2), attr_white) << c;
    }
    vwin_putc(t, 'Q', 255);  // no window: nothing happens
    EXPECT_EQ(tm.m.scr.at(3, 1).code, save ? '3' : ' ');
  }
}

TEST(vwin, close_blanks_a_lone_half_at_the_edge_and_keeps_what_was_written_beside_it) {
  testing::testmachine tm;
  term t{tm.m};
  putstr_at(tm.m, 0, 2, "漢字かな", 0x81);
  // Columns 3..6: the window's edges cut 字 (columns 2-3) and な (columns 6-7).
  vwin_open(t, 3, 2, 4, 1, win_attr, true);
  vwin_putc(t, 'w', 255);
  putstr_at(tm.m, 2, 2, "P", attr_cyan);  // written beside the window while it is open
  putstr_at(tm.m, 7, 2, "Q", attr_cyan);
  vwin_close(t);
  EXPECT_EQ(tm.row(2).substr(0, 10), utf(u8"漢P か Q"));
  for (int c : {2, 3, 6, 7}) EXPECT_EQ(tm.m.scr.at(c, 2).part, half::single) << c;
  EXPECT_EQ(tm.m.scr.at(4, 2).part, half::left);
  EXPECT_EQ(tm.attr(3, 2), 0x81);
  EXPECT_EQ(tm.attr(2, 2), attr_cyan);
}

TEST(vwin, is_held_inside_the_screen) {
  testing::testmachine tm;
  term t{tm.m};
  vwin_open(t, 78, 23, 10, 5, win_attr, true);
  EXPECT_EQ(t.win_cw.width, 2);
  EXPECT_EQ(t.win_cw.height, 2);
  for (char c : std::string("漢A")) vwin_putc(t, static_cast<uint8_t>(c), 255);
  EXPECT_EQ(tm.m.scr.at(78, 23).part, half::left);
  EXPECT_EQ(tm.m.scr.at(78, 24).code, 'A');
  vwin_close(t);
  EXPECT_EQ(tm.row(23), std::string(80, ' '));
  EXPECT_EQ(tm.row(24), std::string(80, ' '));
}

}  // namespace
}  // namespace kob
