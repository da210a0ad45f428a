// Region scrolls and the row writes of the clock and key lines.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/testing/fakes.h"
#include "support/text.h"
#include "term/conout.h"

namespace kob {
namespace {

using testing::utf;

// Rows 0..3 hold "ABCDEFGH", "IJKLMNOP", "QRSTUVWX", "YZ012345", each row in its own attribute.
struct scrollfixture {
  testing::testmachine t;
  static constexpr uint8_t attrs[4] = {0x21, 0x41, 0x81, 0xC1};
  scrollfixture() {
    const char* text[4] = {"ABCDEFGH", "IJKLMNOP", "QRSTUVWX", "YZ012345"};
    for (int r = 0; r < 4; ++r) putstr_at(t.m, 0, r, text[r], attrs[r]);
  }
  std::string chars(int r) const { return t.row(r).substr(0, 8); }
  std::string attrrow(int r) const {
    std::string out;
    for (int c = 0; c < 8; ++c) out += "0123456789ABCDEF"[t.attr(c, r) >> 4];
    return out;
  }
};

TEST(scroll, regions_move_by_one_with_and_without_attr) {
  struct row {
    const char* name;
    std::function<void(machine&)> run;
    const char* chars[4];
    const char* attrs[4];
  };
  const row rows[] = {
      {"scroll_up with attr", [](machine& m) { scroll_up(m, 2, 0, 5, 3, 0x45); },
       {"ABKLMNGH", "IJSTUVOP", "QR0123WX", "YZ    45"},
       {"22444422", "44888844", "88CCCC88", "CC4444CC"}},
      {"scroll_up with attr 0 keeps the bottom attributes",
       [](machine& m) { scroll_up(m, 5, 3, 2, 0, 0); },
       {"ABKLMNGH", "IJSTUVOP", "QR0123WX", "YZ    45"},
       {"22444422", "44888844", "88CCCC88", "CCCCCCCC"}},
      {"scroll_chars_up", [](machine& m) { scroll_chars_up(m, 2, 1, 5, 3); },
       {"ABCDEFGH", "IJSTUVOP", "QR0123WX", "YZ    45"},
       {"22222222", "44444444", "88888888", "CCCCCCCC"}},
      {"scroll_chars_down", [](machine& m) { scroll_chars_down(m, 2, 0, 5, 2); },
       {"AB    GH", "IJCDEFOP", "QRKLMNWX", "YZ012345"},
       {"22222222", "44444444", "88888888", "CCCCCCCC"}},
      {"scroll_left with attr", [](machine& m) { scroll_left(m, 1, 1, 4, 2, 0xE5); },
       {"ABCDEFGH", "IKLM NOP", "QSTU VWX", "YZ012345"},
       {"22222222", "4444E444", "8888E888", "CCCCCCCC"}},
      {"scroll_left with attr 0", [](machine& m) { scroll_left(m, 4, 2, 1, 1, 0); },
       {"ABCDEFGH", "IKLM NOP", "QSTU VWX", "YZ012345"},
       {"22222222", "44444444", "88888888", "CCCCCCCC"}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    scrollfixture f;
    r.run(f.t.m);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(f.chars(i), r.chars[i]) << "row " << i;
      EXPECT_EQ(f.attrrow(i), r.attrs[i]) << "row " << i;
    }
    EXPECT_EQ(f.t.row(4), std::string(80, ' '));
  }
}

TEST(scroll, double_byte_characters_cut_by_the_region_edge_leave_no_halves) {
  struct row {
    const char* name;
    std::function<void(machine&)> run;
    std::u8string row0, row1;
  };
  // Row 0 "a漢字b", row 1 "c仮名d": the region edges cut through the double-byte characters.
  const row rows[] = {
      {"scroll_up over columns 2..3", [](machine& m) { scroll_up(m, 2, 0, 3, 1, 0); },
       u8"a    b", u8"c    d"},
      {"scroll_chars_down over columns 0..2", [](machine& m) { scroll_chars_down(m, 0, 0, 2, 1); },
       u8"   字b", u8"a漢名d"},
      {"scroll_left over columns 0..3", [](machine& m) { scroll_left(m, 0, 0, 3, 0, 0); },
       u8"漢   b", u8"c仮名d"},
      {"scroll_left over columns 2..6 moves a whole pair", [](machine& m) {
         scroll_left(m, 2, 0, 6, 0, 0);
       },
       u8"a 字b", u8"c仮名d"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    testing::testmachine t;
    putstr_at(t.m, 0, 0, "a漢字b", attr_white);
    putstr_at(t.m, 0, 1, "c仮名d", attr_white);
    r.run(t.m);
    auto trim = [](std::string s) {
      while (!s.empty() && s.back() == ' ') s.pop_back();
      return s;
    };
    EXPECT_EQ(trim(t.row(0)), trim(utf(r.row0)));
    EXPECT_EQ(trim(t.row(1)), trim(utf(r.row1)));
    for (int rr = 0; rr < 2; ++rr)
      for (int c = 0; c < 10; ++c) {
        const cell& x = t.m.scr.at(c, rr);
        if (x.part == half::left) {
          EXPECT_EQ(t.m.scr.at(c + 1, rr).part, half::right) << c << "," << rr;
        } else if (x.part == half::right) {
          EXPECT_EQ(t.m.scr.at(c - 1, rr).part, half::left) << c << "," << rr;
        }
      }
  }
}

TEST(row_put, writes_codes_without_conversion_and_stops_at_the_row_end) {
  testing::testmachine t;
  putstr_at(t.m, 0, 0, "0123456789", 0x41);
  row_puts(t.m, 2, 0, "\x95\x96\x9C");  // line-drawing codes, not a double-byte pair
  row_putc(t.m, 0, 0, '\xEC');
  EXPECT_EQ(t.m.scr.at(0, 0).code, 0xEC);
  EXPECT_EQ(t.m.scr.at(2, 0).code, 0x95);
  EXPECT_EQ(t.m.scr.at(3, 0).code, 0x96);
  EXPECT_EQ(t.m.scr.at(4, 0).code, 0x9C);
  for (int c = 0; c < 5; ++c) EXPECT_EQ(t.m.scr.at(c, 0).part, half::single);
  EXPECT_EQ(t.attr(2, 0), 0x41);  // attributes stay

  row_puts_attr(t.m, 76, 24, "ABCDEFG", attr_cyan);
  EXPECT_EQ(t.row(24).substr(76), "ABCD");
  EXPECT_EQ(t.attr(76, 24), attr_cyan);
  EXPECT_EQ(t.row(23), std::string(80, ' '));
  EXPECT_EQ(t.row(0).substr(0, 4), "\xE2\x96\x88" "1");  // nothing wrapped onto row 0

  row_putc_attr(t.m, 5, 1, 'Q', 0x85);
  EXPECT_EQ(t.m.scr.at(5, 1).code, 'Q');
  EXPECT_EQ(t.attr(5, 1), 0x85);
}

TEST(row_put, attribute_runs_of_one_value_and_from_an_array) {
  testing::testmachine t;
  putstr_at(t.m, 0, 2, "ABCDEFGH", attr_white);
  row_attr_fill(t.m, 1, 2, 3, attr_blue);
  const uint8_t run[] = {0x41, 0x81, 0xC1};
  row_attr_copy(t.m, 5, 2, 3, run);
  const uint8_t want[] = {0xE1, 0x21, 0x21, 0x21, 0xE1, 0x41, 0x81, 0xC1, 0xE1};
  for (int c = 0; c < 9; ++c) EXPECT_EQ(t.attr(c, 2), want[c]) << c;
  EXPECT_EQ(t.row(2).substr(0, 8), "ABCDEFGH");
  row_attr_fill(t.m, 78, 3, 10, attr_cyan);  // cut at the row end
  EXPECT_EQ(t.attr(79, 3), attr_cyan);
  EXPECT_EQ(t.attr(0, 4), attr_white);
}

TEST(row_put, a_code_over_half_a_double_byte_blanks_the_other_half) {
  testing::testmachine t;
  putstr_at(t.m, 4, 0, "時", attr_white);
  row_putc(t.m, 5, 0, ':');
  EXPECT_EQ(t.row(0).substr(0, 6), "     :");
}

}  // namespace
}  // namespace kob
