// Font ROM lookups and banner text, with small hex fixtures and the built-in patterns.
#include "term/banner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/fontrom.h"
#include "platform/testing/fakes.h"
#include "support/tempdir.h"
#include "term/conout.h"
#include "term/term.h"

namespace kob {
namespace {

namespace fs = std::filesystem;

// 'A' as a hollow 8-dot bar pattern, 漢 (U+6F22) as a 16-dot one; lines sorted as in unifont.
const std::string narrow_a = "0041:" + std::string(30, '0') + "FF";
const std::string wide_kan = "6F22:" + std::string(60, '0') + "8001";
const std::string fixture = "0020:00000000000000000000000000000000\n" + narrow_a + "\n" +
                            "0042:0000000000000000000000000000000F\n"
                            "3042:" + std::string(64, '1') + "\n" + wide_kan + "\n"
                            "FF76:" + std::string(32, '8') + "\n";

TEST(fontrom, finds_lines_of_a_sorted_hex_file_and_fits_widths) {
  testing::tempdir d;
  fontrom f({d.write("a.hex", fixture)});
  struct row {
    const char* name;
    uint16_t code;
    int width;
    int lastrow;  // rows[15]
    int firstrow;
  };
  const row rows[] = {
      {"single byte, 8 dots", 'A', 8, 0xFF00, 0},
      {"next line", 'B', 8, 0x0F00, 0},
      {"first line of the file", ' ', 8, 0, 0},
      {"double byte, 16 dots", 0x8ABF, 16, 0x8001, 0},
      {"double byte in the middle", 0x82A0, 16, 0x1111, 0x1111},
      {"half-width kana, last line", 0xB6, 8, 0x8800, 0x8800},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    dotpattern p = f.pattern(r.code);
    EXPECT_EQ(p.width, r.width);
    EXPECT_EQ(p.rows[15], r.lastrow);
    EXPECT_EQ(p.rows[0], r.firstrow);
  }
}

TEST(fontrom, missing_codes_fall_to_the_next_file_then_the_built_in_patterns) {
  testing::tempdir d;
  std::string second = d.write("b.hex", "0043:" + std::string(32, 'F') + "\n");
  fontrom f({d.write("a.hex", fixture), second});
  EXPECT_EQ(f.pattern('C').rows[0], 0xFF00);  // from the second file
  // 'D' is in neither: the built-in capital, a 5 x 7 pattern drawn with doubled rows.
  dotpattern p = f.pattern('D');
  EXPECT_EQ(p.rows[0], 0);
  EXPECT_EQ(p.rows[1], 0x7000);  // ".###." shifted into the cell
  EXPECT_EQ(p.rows[2], 0x7000);
}

TEST(fontrom, no_file_or_a_damaged_one_gives_the_built_in_patterns) {
  testing::tempdir d;
  const std::string damaged[] = {"", "garbage without lines", "0041:12\n", "zz41:00\n0042:0\n"};
  for (const auto& text : damaged) {
    SCOPED_TRACE(text);
    fontrom f({d.write("bad.hex", text), d.path + "missing.hex"});
    dotpattern a = f.pattern('A');
    EXPECT_EQ(a.width, 8);
    EXPECT_EQ(a.rows[1], 0x3800);  // "..#.." of the built-in A
    dotpattern blank = f.pattern(' ');
    for (auto row : blank.rows) EXPECT_EQ(row, 0);
    dotpattern box = f.pattern(0x88A0);  // a kanji the built-in set lacks: a box of 16
    EXPECT_EQ(box.width, 16);
    EXPECT_EQ(box.rows[1], 0x7FFE);
    EXPECT_EQ(box.rows[7], 0x4002);
    EXPECT_EQ(box.rows[0], 0);
    dotpattern wide_a = f.pattern(0x8260);  // full-width Ａ: the capital doubled across
    EXPECT_EQ(wide_a.rows[1], 0x0FC0);
  }
}

TEST(fontrom, reads_the_file_only_when_a_pattern_is_first_asked_for) {
  testing::tempdir d;
  std::string path = d.path + "late.hex";
  fontrom f({path});
  d.write("late.hex", fixture);  // written after the font was made
  EXPECT_EQ(f.pattern('A').rows[15], 0xFF00);
}

TEST(fontrom, unifont_of_the_system_when_installed) {
  if (!fs::exists(unifont_files[0])) GTEST_SKIP() << "unifont not installed";
  fontrom f;
  dotpattern a = f.pattern('A');
  EXPECT_EQ(a.width, 8);
  EXPECT_EQ(a.rows[4], 0x1800);  // 0041:0000000018242442427E424242420000
  EXPECT_EQ(a.rows[9], 0x7E00);
  dotpattern kan = f.pattern(0x8ABF);  // 漢, 6F22:208810880FFF...
  EXPECT_EQ(kan.width, 16);
  EXPECT_EQ(kan.rows[0], 0x2088);
  EXPECT_EQ(kan.rows[2], 0x0FFF);
}

std::string cells(const testing::testmachine& tm, int row, int from, int n) {
  std::string out;
  for (int c = from; c < from + n; ++c) out += tm.m.scr.at(c, row).code == sym::block ? '#' : '.';
  return out;
}

TEST(banner_text, dots_become_block_symbols_in_attr) {
  testing::testmachine tm;
  term t{tm.m};
  t.font = fontrom(std::vector<std::string>{});
  banner_text(t, 2, 3, "A1", 0x41);
  const char* want[] = {"................", "..###......#....", "..###......#....",
                        ".#...#....##....", ".#...#....##....", ".#...#.....#....",
                        ".#...#.....#....", ".#####.....#....", ".#####.....#....",
                        ".#...#.....#....", ".#...#.....#....", ".#...#.....#....",
                        ".#...#.....#....", ".#...#....###...", ".#...#....###...",
                        "................"};
  for (int y = 0; y < 16; ++y) EXPECT_EQ(cells(tm, 3 + y, 2, 16), want[y]) << "row " << y;
  EXPECT_EQ(tm.attr(2, 3), 0x41);
  EXPECT_EQ(tm.attr(17, 18), 0x41);
  EXPECT_EQ(tm.attr(18, 18), attr_white);
}

TEST(banner_text, is_cut_at_the_screen_edges) {
  testing::testmachine tm;
  term t{tm.m};
  t.font = fontrom(std::vector<std::string>{});
  banner_text(t, 76, 20, "HH", attr_white);
  EXPECT_EQ(cells(tm, 22, 76, 4), ".#..");  // the first H's left half
  EXPECT_EQ(cells(tm, 0, 0, 4), "....");   // nothing wrapped anywhere
  EXPECT_EQ(cells(tm, 24, 76, 4), ".#..");
}

TEST(banner_scroll, one_dot_column_per_frame_ends_as_the_drawn_banner) {
  testing::testmachine a, b;
  term ta{a.m}, tb{b.m};
  ta.font = fontrom(std::vector<std::string>{});
  tb.font = fontrom(std::vector<std::string>{});
  putstr_at(a.m, 0, 5, std::string(80, 'x'), attr_white);
  banner_scroll(ta, 10, 5, 25, "KO", attr_cyan);
  EXPECT_EQ(a.clk.frames_waited(), 16u);
  EXPECT_EQ(a.disp.refreshes, 16);
  putstr_at(b.m, 0, 5, std::string(80, 'x'), attr_white);
  banner_text(tb, 10, 5, "KO", attr_cyan);
  for (int r = 0; r < 25; ++r) EXPECT_EQ(a.row(r), b.row(r)) << "row " << r;
  EXPECT_EQ(a.attr(10, 5), attr_cyan);
  EXPECT_EQ(a.m.scr.at(9, 5).code, 'x');
  EXPECT_EQ(a.m.scr.at(26, 5).code, 'x');
}

TEST(banner_scroll, a_region_narrower_than_the_text_keeps_its_last_columns) {
  testing::testmachine tm;
  term t{tm.m};
  t.font = fontrom(std::vector<std::string>{});
  // "I" has dots in its columns 2 to 4; five columns wide, the region ends on columns 3 to 7.
  banner_scroll(t, 4, 0, 0, "I", attr_white);
  EXPECT_EQ(cells(tm, 1, 0, 6), "##....");
  EXPECT_EQ(tm.clk.frames_waited(), 8u);
}

}  // namespace
}  // namespace kob
