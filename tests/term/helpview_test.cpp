// The help viewer on the test machine: page positions, page lists and their footers, failures.
#include "term/helpview.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <sys/stat.h>

#include "helpbuilder.h"
#include "support/deadline.h"
#include "support/tempdir.h"
#include "support/text.h"
#include "term/conout.h"
#include "term/keyin.h"
#include "termfixture.h"

namespace kob {
namespace {

using testing::helpbuilder;
using testing::termfixture;
using testing::utf;

std::string stream() {
  return helpbuilder()
      .page(1, "03 03 行入力キー説明", {"PAGE ONE", "SECOND LINE"})
      .page(2, "10 05 function keys", {"PAGE TWO"})
      .page(110, "40 12 call field", {"\e[33mCALL\e[m FIELD"})
      .page(1501, "05 05 menu", {"MENU 1 2"})
      .end();
}

// Keys typed one a screen: a key goes in only when a screen waits that was not answered yet.
struct viewer : termfixture {
  testing::tempdir dir;
  std::string path = dir.write("KOB.HLP", stream());
  std::string keys;
  std::vector<std::vector<std::string>> screens;  // rows 0..23 of each screen answered
  std::string last;
  viewer() {
    for (int r = 0; r < screen_rows; ++r) putstr_at(tm.m, 0, r, "UNDERNEATH " + std::to_string(r), 0x41);
    tm.keys.on_empty = [this] {
      if (++empties > 200000) throw testing::keysranout();
      std::string now = tm.rows(0, 23);
      if (keys.empty() || now == last || (tm.row(23).find(utf(u8"ヘルプ")) == std::string::npos &&
                                             tm.row(23).find(utf(u8"コ マ ン ド")) == std::string::npos))
        return;
      last = now;
      std::vector<std::string> rows;
      for (int r = 0; r < 24; ++r) rows.push_back(cells(r));
      screens.push_back(rows);
      tm.keys.push(keys.substr(0, 1));
      keys.erase(0, 1);
    };
  }
  // A row with every single-byte graphic symbol (the frame) as "#", so columns stay bytes up to
  // the first double-byte character.
  std::string cells(int r) const {
    std::string out;
    for (int c = 0; c < screen_cols; ++c) {
      const cell& x = tm.m.scr.at(c, r);
      if (x.part == half::right) continue;
      if (x.part == half::left) out += sjis_cell_utf8(x.code, true);
      else out += x.code < 0x80 && x.code >= 0x20 ? static_cast<char>(x.code) : '#';
    }
    return out;
  }
  bool untouched() const {
    for (int r = 0; r < screen_rows; ++r)
      if (trimmed(r) != "UNDERNEATH " + std::to_string(r) || tm.attr(0, r) != 0x41) return false;
    return true;
  }
};

TEST(helpview, a_page_stands_at_its_column_offset_and_start_row) {
  viewer v;
  v.keys = "x";
  EXPECT_EQ(helpview(v.t, v.path, help_header, {1, help_last}), 'x');
  ASSERT_EQ(v.screens.size(), 1u);
  const auto& s = v.screens[0];
  // Row 3 and column 4 counted from 1.
  EXPECT_EQ(s[2].substr(3, 8), "PAGE ONE");
  EXPECT_EQ(s[3].substr(3, 11), "SECOND LINE");
  EXPECT_NE(s[0].find(utf(u8" ＫＯＢ ＨＥＬＰ ")), std::string::npos);
  EXPECT_NE(s[23].find(utf(u8" ヘルプ終了:  Any ")), std::string::npos);
  EXPECT_NE(s[23].find(" 1 "), std::string::npos);
  EXPECT_TRUE(v.untouched());
}

TEST(helpview, a_page_running_past_the_frame_never_scrolls_the_screen) {
  struct row {
    const char* name;
    const char* layout;  // written to the console before the viewer runs
  };
  const row rows[] = {{"key line shown", "\e[>1l"}, {"full-screen layout", "\e[>1h"}};
  for (const row& rw : rows) {
    SCOPED_TRACE(rw.name);
    viewer v;
    v.path = v.dir.write("LONG.HLP", helpbuilder()
                                         .page(5, "01 20 too long", {"L1", "L2", "L3", "L4", "L5", "L6", "L7"})
                                         .end());
    v.tm.m.con.write(rw.layout);
    v.keys = "x";
    EXPECT_EQ(helpview(v.t, v.path, help_header, {5, help_last}), 'x');
    ASSERT_EQ(v.screens.size(), 1u);
    EXPECT_NE(v.screens[0][0].find(utf(u8" ＫＯＢ ＨＥＬＰ ")), std::string::npos);
    EXPECT_EQ(v.screens[0][19].substr(0, 4), "#L1 ");
    EXPECT_EQ(v.screens[0][22].substr(0, 4), "#L4 ");
    EXPECT_EQ(v.screens[0][23].substr(0, 4), "####") << "the frame's bottom row";
    EXPECT_TRUE(v.untouched());
  }
}

TEST(helpview, a_long_line_is_clipped_at_the_frame) {
  viewer v;
  std::string wide(90, 'W');
  std::string kanji;  // 38 double-byte characters from column 4: the last would cover column 79
  for (int i = 0; i < 38; ++i) kanji += "漢";
  v.path = v.dir.write("WIDE.HLP", helpbuilder()
                                       .page(6, "04 03 wide", {wide, "\e[33m" + kanji + "\e[m", "\e[31m" + wide})
                                       .end());
  v.keys = "x";
  EXPECT_EQ(helpview(v.t, v.path, help_header, {6, help_last}), 'x');
  ASSERT_EQ(v.screens.size(), 1u);
  const auto& s = v.screens[0];
  EXPECT_EQ(s[2], "#   " + std::string(75, 'W') + "#");
  EXPECT_EQ(s[4], "#   " + std::string(75, 'W') + "#");
  // 37 characters fit in columns 4..77; the 38th would need column 79, the frame's.
  std::string want = "#   ";
  for (int i = 0; i < 37; ++i) want += utf(u8"漢");
  EXPECT_EQ(s[3], want + " #");
  EXPECT_EQ(v.tm.attr(10, 4) & 0xE0, 0x40) << "a colour at the start of a clipped line still applies";
  EXPECT_TRUE(v.untouched());
}

TEST(helpview, page_lists_make_screens) {
  struct row {
    const char* name;
    std::vector<int> pages;
    std::string keys;
    int result;
    std::vector<std::string> firstlines;  // a text looked for on each screen shown
  };
  const row rows[] = {
      {"two screens", {1, help_next, 2, help_last}, "ab", 'b', {"PAGE ONE", "PAGE TWO"}},
      {"ESC on the first screen ends at once", {1, help_next, 2, help_last},
       std::string(1, key::esc), key::esc, {"PAGE ONE"}},
      {"two pages on one screen", {110, 1, help_last}, "z", 'z', {"CALL FIELD"}},
      {"a last screen stops the list", {1, help_last, 2, help_last}, "ab", 'a', {"PAGE ONE"}},
  };
  for (const row& rw : rows) {
    SCOPED_TRACE(rw.name);
    viewer v;
    v.keys = rw.keys;
    EXPECT_EQ(helpview(v.t, v.path, help_header, rw.pages), rw.result);
    ASSERT_EQ(v.screens.size(), rw.firstlines.size());
    for (size_t i = 0; i < v.screens.size(); ++i) {
      std::string all;
      for (const auto& r : v.screens[i]) all += r + "\n";
      EXPECT_NE(all.find(rw.firstlines[i]), std::string::npos) << "screen " << i;
    }
    EXPECT_TRUE(v.untouched());
  }
  viewer both;
  both.keys = "z";
  helpview(both.t, both.path, help_header, {110, 1, help_last});
  ASSERT_EQ(both.screens.size(), 1u);
  EXPECT_EQ(both.screens[0][11].substr(40, 10), "CALL FIELD");
  EXPECT_EQ(both.screens[0][2].substr(3, 8), "PAGE ONE");
  EXPECT_NE(both.screens[0][23].find(" 1 "), std::string::npos);  // the last page read
}

TEST(helpview, the_next_page_footer_offers_any_key_and_esc) {
  viewer v;
  v.keys = std::string(1, key::esc);
  helpview(v.t, v.path, help_header, {1, help_next, 2, help_last});
  ASSERT_EQ(v.screens.size(), 1u);
  EXPECT_NE(v.screens[0][23].find(utf(u8" ヘルプ次頁:  Any ")), std::string::npos);
  EXPECT_NE(v.screens[0][23].find(utf(u8" ヘルプ終了:  ESC ")), std::string::npos);
}

TEST(helpview, failures_leave_the_screen_as_it_was) {
  struct row {
    const char* name;
    std::string file;  // empty: no file
    std::vector<int> pages;
    int result;
  };
  const row rows[] = {
      {"no file", "", {1, help_last}, -1},
      {"shorter than 6 bytes", "#End", {1, help_last}, -2},
      {"a missing page", stream(), {1, 77, help_last}, -4},
  };
  for (const row& rw : rows) {
    SCOPED_TRACE(rw.name);
    viewer v;
    std::string path = rw.file.empty() ? v.dir.path + "none.hlp" : v.dir.write("X.HLP", rw.file);
    EXPECT_EQ(helpview(v.t, path, help_header, rw.pages), rw.result);
    EXPECT_TRUE(v.untouched());
  }
}

TEST(helpview, a_fifo_named_as_the_help_file_is_no_help_file) {
  // Nobody writes to the FIFO: an open or read that waited would hold the program for good.
  auto status = testing::in_child([] {
    viewer v;
    std::string path = v.dir.path + "FIFO.HLP";
    if (::mkfifo(path.c_str(), 0600) != 0) return 2;
    return helpview(v.t, path, help_header, {1, help_last}) == -1 && v.untouched() ? 0 : 1;
  }, 5000);
  ASSERT_TRUE(status.has_value()) << "the viewer waited";
  EXPECT_EQ(*status, 0);
}

TEST(helpview, help_with_shift_grph_or_ctrl_does_not_open) {
  for (unsigned bit : {shiftbit::shift, shiftbit::grph, shiftbit::ctrl}) {
    SCOPED_TRACE(bit);
    viewer v;
    v.tm.keys.set_shift(bit);
    v.tm.keys.set_help(true);
    EXPECT_EQ(helpview(v.t, v.path, help_header, {1, help_last}), 0);
    EXPECT_TRUE(v.screens.empty());
  }
}

TEST(helpmenu, a_digit_shows_the_sub_page_of_its_position) {
  struct row {
    const char* name;
    std::string keys;
    int result;
    size_t screens;
  };
  const row rows[] = {
      {"2 shows the second sub-page", "2q", 'q', 2},
      {"1 shows the first", "1r", 'r', 2},
      {"a digit past the list returns it", "5", '5', 1},
      {"any other key", "x", -1, 1},
  };
  for (const row& rw : rows) {
    SCOPED_TRACE(rw.name);
    viewer v;
    v.keys = rw.keys;
    EXPECT_EQ(helpmenu(v.t, v.path, help_header, 1501, {1, 2}), rw.result);
    ASSERT_EQ(v.screens.size(), rw.screens);
    EXPECT_NE(v.screens[0][23].find(utf(u8"コ マ ン ド 入 力")), std::string::npos);
    if (rw.screens == 2) {
      std::string want = rw.keys[0] == '2' ? "PAGE TWO" : "PAGE ONE";
      std::string all;
      for (const auto& r : v.screens[1]) all += r;
      EXPECT_NE(all.find(want), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace kob
