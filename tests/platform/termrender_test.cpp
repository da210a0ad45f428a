// The terminal renderer seen through a real terminal emulator (libvterm): glyphs, columns,
// colours over the graphics layer, half blocks, and frames that send only what changed.
#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "platform/sjis.h"
#include "platform/termrender.h"
#include "platform/testing/fakes.h"
#include "support/text.h"
#include "support/vtscreen.h"

namespace kob {
namespace {

using testing::utf;
using testing::vtscreen;

struct rig {
  testing::testmachine tm;
  termrender r;
  vtscreen vt;
  std::string last;  // bytes of the last frame

  explicit rig(renderopts o = {}, int width = screen_cols) : vt(screen_rows, width) {
    r.opts = o;
    tm.m.gr.clear_all();
  }
  textscreen& scr() { return tm.m.scr; }
  graphics& gr() { return tm.m.gr; }
  const std::string& frame() {
    last.clear();
    r.frame(tm.m.scr, tm.m.gr, last);
    vt.feed(last);
    return last;
  }
  // One-cell codes as they stand, for the console's graphic symbols among the lead bytes.
  void cells(int col, int row, std::string_view codes, uint8_t attr = attr_white) {
    for (char c : codes) scr().put_single(col++, row, static_cast<uint8_t>(c), attr);
  }
  void text(int col, int row, const char* sjis, uint8_t attr = attr_white) {
    for (const char* p = sjis; *p;) {
      uint8_t b = static_cast<uint8_t>(*p);
      if (sj_islead(b) && p[1]) {
        scr().put_double(col, row, static_cast<uint16_t>(b << 8 | static_cast<uint8_t>(p[1])), attr);
        col += 2;
        p += 2;
      } else {
        scr().put_single(col++, row, b, attr);
        ++p;
      }
    }
  }
};

// The characters of a frame without its escape sequences.
std::string without_sequences(const std::string& bytes) {
  std::string out;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\x1b') {
      out += bytes[i];
      continue;
    }
    ++i;  // '['
    while (i + 1 < bytes.size() && !(bytes[i + 1] >= 0x40 && bytes[i + 1] <= 0x7E)) ++i;
    ++i;
  }
  return out;
}

TEST(termrender, kanji_over_a_palette_colour) {
  rig t;
  t.gr().set_palette(9, 0x4A2);  // G 4, R A, B 2
  t.gr().fillbox(0, 16, 639, 31, 9);
  t.text(10, 1, "漢字A", attr_cyan);
  t.frame();
  auto k = t.vt.cell(1, 10);
  EXPECT_EQ(k.text, utf(u8"漢"));
  EXPECT_EQ(k.width, 2);
  EXPECT_EQ(k.fg, 0x00FFFFu);
  EXPECT_EQ(k.bg, 0xAA4422u);
  EXPECT_EQ(t.vt.cell(1, 12).text, utf(u8"字"));
  EXPECT_EQ(t.vt.cell(1, 14).text, "A");
  EXPECT_EQ(t.vt.cell(1, 14).bg, 0xAA4422u);
  EXPECT_EQ(t.vt.cell(0, 14).bg, 0x000000u);  // colour 0 of the cleared layer
  EXPECT_NE(t.last.find("38;5;51;48;2;170;68;34"), std::string::npos) << "cyan is an index, AA4422 none";
}

TEST(termrender, second_frame_sends_only_the_changed_cell) {
  rig t;
  t.text(0, 0, " 26/12/20 12:00:00 ");
  t.scr().cursor = cursorstate{5, 10, true, true, 0, 15};
  t.frame();
  EXPECT_GT(t.last.size(), 2000u);

  t.text(17, 0, "1");
  t.frame();
  // Position, the digit (white on black: the pen the last blank of the screen left), the cursor.
  EXPECT_EQ(t.last, "\x1b[;18H1\x1b[11;6H");
  EXPECT_EQ(t.vt.row(0).substr(0, 20), " 26/12/20 12:00:01  ");

  t.frame();
  EXPECT_EQ(t.last, "") << "nothing changed, nothing sent";

  t.text(16, 0, "23", attr_cyan);
  t.frame();
  EXPECT_EQ(t.last, "\x1b[;17H\x1b[38;5;51m23\x1b[11;6H") << "only the colour that changed";
}

TEST(termrender, half_blocks_show_the_graphics_at_half_cell_height) {
  rig t;
  t.gr().set_palette(3, 0x0F0);
  t.gr().set_palette(8, 0x00F);
  t.gr().fillbox(0, 0, 15, 7, 3);    // top halves of cells 0 and 1 of row 0
  t.gr().fillbox(16, 0, 23, 15, 8);  // all of cell 2
  t.gr().fillbox(24, 0, 31, 11, 3);  // cell 3: three quarters, a text cell
  t.gr().fillbox(32, 0, 39, 7, 4);   // cell 4: uniform halves 4 over 0, a text cell
  t.gr().fillbox(40, 0, 43, 15, 5);  // cell 5: half its dots 5, half 0, a text cell
  t.gr().fillbox(48, 0, 55, 15, 9);  // cell 6: 9, then half of it 1 over it, a text cell
  t.gr().fillbox(48, 0, 51, 15, 1);
  t.text(3, 0, "xyzw");
  t.text(1, 0, " ", attr_white | attrbit::underline);
  t.frame();
  struct {
    int col;
    const char8_t* text;
    uint32_t fg, bg;
    bool underline;
  } want[] = {
      {0, u8"▀", 0xFF0000, 0x000000, false},
      // An underlined blank keeps its line; its halves tie, and 3 was drawn over the 0 under it.
      {1, u8" ", 0xFFFFFF, 0xFF0000, true},
      {2, u8" ", 0xFFFFFF, 0x0000FF, false},
      {3, u8"x", 0xFFFFFF, 0xFF0000, false},
      // A tie goes to the colour drawn last, whichever way the dots lie and whatever its index.
      {4, u8"y", 0xFFFFFF, 0x00FF00, false},
      {5, u8"z", 0xFFFFFF, 0x00FFFF, false},
      {6, u8"w", 0xFFFFFF, 0x0000FF, false},
  };
  for (const auto& w : want) {
    SCOPED_TRACE(w.col);
    auto c = t.vt.cell(0, w.col);
    EXPECT_EQ(c.text, utf(w.text));
    EXPECT_EQ(c.bg, w.bg);
    if (w.text[0] != ' ') {
      EXPECT_EQ(c.fg, w.fg);
    }
    EXPECT_EQ(c.underline, w.underline);
  }
  // Hidden, the layer gives way to black everywhere.
  t.gr().show(false);
  t.frame();
  EXPECT_EQ(t.vt.cell(0, 0).text, " ");
  EXPECT_EQ(t.vt.cell(0, 2).bg, 0x000000u);
}

TEST(termrender, ruled_lines_keep_the_grid) {
  rig t;
  // ┏━┯━┓ of the log sheets, then text right after it.
  t.text(0, 2, "\x86\xB1\x86\xA3\x86\xD1\x86\xA3\x86\xB5OK");
  t.cells(0, 3, "\x9C\x95\x95\x9D");
  t.frame();
  // Each character fills its two columns: the second carries a right arm on, else a blank.
  const char8_t* row2[] = {u8"┏", u8"━", u8"┯", u8"━", u8"┓"};
  const char8_t* pad2[] = {u8"━", u8"━", u8"━", u8"━", u8" "};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(t.vt.cell(2, 2 * i).text, utf(row2[i]));
    EXPECT_EQ(t.vt.cell(2, 2 * i + 1).text, utf(pad2[i])) << "padded to the double-byte width";
  }
  EXPECT_EQ(t.vt.cell(2, 10).text, "O");
  const std::string frame_row = utf(u8"╭──╮");  // the rounded corners of draw_frame
  EXPECT_EQ(t.vt.row(3).substr(0, 12), frame_row);
}

TEST(termrender, every_ruled_line_with_a_right_arm_carries_it_into_the_second_column) {
  const struct {
    uint16_t code;  // NEC ruled line, U+2500 + (code - 0x86A2)
    const char8_t* glyph;
    const char8_t* pad;
  } cases[] = {
      {0x86AF, u8"┍", u8"━"}, {0x86B0, u8"┎", u8"─"}, {0x86B7, u8"┕", u8"━"},
      {0x86C4, u8"┢", u8"━"}, {0x86CF, u8"┭", u8"─"}, {0x86D0, u8"┮", u8"━"},
      {0x86ED, u8"╋", u8"━"}, {0x86E6, u8"╄", u8"━"}, {0x86E7, u8"╅", u8"─"},
      {0x86A6, u8"┄", u8"┄"}, {0x86B2, u8"┐", u8" "}, {0x86A5, u8"┃", u8" "},
      {0x86C6, u8"┤", u8" "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(utf(c.glyph));
    rig t;
    const char pair[3] = {static_cast<char>(c.code >> 8), static_cast<char>(c.code & 0xFF), 0};
    t.text(0, 0, pair);
    t.text(2, 0, "A");
    t.frame();
    EXPECT_EQ(t.vt.cell(0, 0).text, utf(c.glyph));
    EXPECT_EQ(t.vt.cell(0, 1).text, utf(c.pad));
    EXPECT_EQ(t.vt.cell(0, 2).text, "A");
  }
}

TEST(termrender, colours_fall_back_to_the_256_set) {
  rig t(renderopts{false, 1});
  t.gr().set_palette(9, 0x4A2);
  t.gr().fillbox(0, 0, 639, 15, 9);
  t.text(0, 0, "A", attr_cyan);
  t.text(1, 0, "B", 0x41);  // red
  t.frame();
  EXPECT_EQ(t.last.find("38;2"), std::string::npos);
  EXPECT_EQ(t.last.find("48;2"), std::string::npos);
  auto a = t.vt.cell(0, 0);
  EXPECT_EQ(a.fg_index, 51);   // cyan in the cube
  EXPECT_EQ(a.bg_index, 130);  // AA4422 -> 175, 95, 0
  EXPECT_EQ(t.vt.cell(0, 1).fg_index, 196);
  EXPECT_EQ(t.vt.cell(1, 0).bg_index, 16);  // black
  const struct {
    rgb c;
    int idx;
  } near[] = {{0x000000, 16}, {0xFFFFFF, 231}, {0x777777, 243}, {0x444444, 238}, {0xFF0000, 196},
              {0x0000AA, 19}, {0x888888, 102}};
  for (const auto& n : near) {
    SCOPED_TRACE(n.c);
    EXPECT_EQ(nearest256(n.c), n.idx);
  }
}

// With 24-bit colour a colour that is exactly an entry of the cube goes as its index, which is
// shorter; entries colour schemes give colours of their own (16-21) never do, nor the grey
// ramp, which terminals draw differently.
TEST(termrender, a_true_colour_is_sent_as_the_index_that_is_exactly_it) {
  const struct {
    rgb c;
    int idx;
  } rows[] = {{0xFFFFFF, 231}, {0xFF0000, 196}, {0x00FFFF, 51}, {0x444444, -1}, {0x080808, -1},
              {0xEEEEEE, -1}, {0x878787, 102}, {0x5F0000, 52}, {0x000000, -1}, {0x0000FF, -1},
              {0x00005F, -1}, {0x0099BB, -1}, {0x454545, -1}, {0x880000, -1}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.c);
    EXPECT_EQ(exact256(r.c), r.idx);
    termcolour t = to_term(r.c, colours_direct);
    EXPECT_EQ(t.indexed, r.idx >= 0);
    EXPECT_EQ(t.value, r.idx >= 0 ? static_cast<uint32_t>(r.idx) : r.c);
  }
  rig t;
  t.text(0, 0, "A", attr_cyan);
  t.text(1, 0, "B", 0x21);  // blue
  t.frame();
  EXPECT_EQ(t.vt.cell(0, 0).fg, 0x00FFFFu);
  EXPECT_EQ(t.vt.cell(0, 0).fg_index, 51);
  EXPECT_EQ(t.vt.cell(0, 1).fg, 0x0000FFu);
  EXPECT_EQ(t.vt.cell(0, 1).fg_index, -1) << "blue as 24 bits";
}

// TERM=linux: the console knows the 16 ANSI colours and nothing more.
TEST(termrender, a_sixteen_colour_terminal_gets_only_the_ansi_colours) {
  struct row {
    const char* name;
    int colours;
  };
  for (const row& rw : {row{"16 colours", 16}, row{"8 colours", 8}}) {
    SCOPED_TRACE(rw.name);
    rig t(renderopts{false, 1, rw.colours});
    t.gr().set_palette(9, 0x4A2);
    t.gr().fillbox(0, 0, 639, 15, 9);      // row 0 over a palette colour
    t.gr().fillbox(0, 32, 639, 39, 2);     // the upper half of row 2: half blocks
    t.text(0, 0, "A", attr_cyan);
    t.text(1, 0, "漢字", 0x41);             // red
    t.text(5, 0, "B", attr_white);
    t.text(0, 1, "C", 0x01);               // black
    t.frame();
    for (const char* code : {"38;5", "48;5", "38;2", "48;2"})
      EXPECT_EQ(t.last.find(code), std::string::npos) << code << " in " << testing::show(t.last);
    for (int row = 0; row < 3; ++row)
      for (int col = 0; col < 8; ++col) {
        SCOPED_TRACE(std::to_string(row) + "," + std::to_string(col));
        auto c = t.vt.cell(row, col);
        EXPECT_LT(c.fg_index, rw.colours == 8 ? 8 : 16);
        if (!c.bg_default) {
          EXPECT_LT(c.bg_index, rw.colours == 8 ? 8 : 16);
        }
      }
    // The glyphs keep the grid.
    EXPECT_EQ(t.vt.cell(0, 1).text, utf(u8"漢"));
    EXPECT_EQ(t.vt.cell(0, 1).width, 2);
    EXPECT_EQ(t.vt.cell(0, 3).text, utf(u8"字"));
    EXPECT_EQ(t.vt.cell(0, 5).text, "B");
    EXPECT_EQ(t.vt.cell(1, 0).text, "C");
    if (rw.colours == 16) {
      EXPECT_EQ(t.vt.cell(0, 0).fg_index, 14);  // bright cyan
      EXPECT_EQ(t.vt.cell(0, 1).fg_index, 9);   // bright red
      EXPECT_EQ(t.vt.cell(0, 5).fg_index, 15);  // white
    } else {
      EXPECT_EQ(t.vt.cell(0, 0).fg_index, 6);  // cyan, made bright by bold
      EXPECT_NE(t.last.find("1;36"), std::string::npos);
      EXPECT_NE(t.last.find("22;30"), std::string::npos) << "black is not bold";
    }
  }
  const struct {
    rgb c;
    int idx;
  } near[] = {{0x000000, 0}, {0xFFFFFF, 15}, {0xAAAAAA, 7}, {0x777777, 8}, {0xFF0000, 9},
              {0x0000AA, 4}, {0xAA4422, 3}, {0x00FFFF, 14}, {0x00FF00, 10}, {0x0000FF, 12}};
  for (const auto& n : near) {
    SCOPED_TRACE(n.c);
    EXPECT_EQ(nearest16(n.c), n.idx);
  }
}

TEST(termrender, ambiguous_symbols_keep_the_grid_at_either_width) {
  // Narrow ambiguous (what libvterm does): a double-byte ○ is padded, a one-cell ─ is sent.
  rig narrow;
  narrow.text(0, 0, "○X");
  narrow.cells(3, 0, "\x95Y");
  narrow.frame();
  EXPECT_EQ(narrow.vt.cell(0, 0).text, utf(u8"○"));
  EXPECT_EQ(narrow.vt.cell(0, 2).text, "X");
  EXPECT_EQ(narrow.vt.cell(0, 3).text, utf(u8"─"));
  EXPECT_EQ(narrow.vt.cell(0, 4).text, "Y");

  // Wide ambiguous: ○ fills its two columns itself; one-cell symbols become narrow stand-ins
  // and the block a blank in its colour, so nothing ever pushes the row right.
  rig wide(renderopts{true, 2});
  wide.text(0, 0, "○X", attr_cyan);
  wide.cells(3, 0, "\x95\x96\xEC\x9CY", attr_cyan);
  wide.frame();
  const std::string circle_x = utf(u8"○X");
  EXPECT_NE(wide.last.find(circle_x), std::string::npos) << "no pad after ○";
  for (const char8_t* g : {u8"─", u8"█", u8"▀"}) {
    std::string glyph = utf(g);
    EXPECT_EQ(wide.last.find(glyph), std::string::npos) << glyph;
  }
  // libvterm draws ambiguous characters narrow, so the wide case is read from the bytes.
  std::string shown = without_sequences(wide.last).substr(0, 9);
  const std::string want = utf(u8"○X-| +Y");
  EXPECT_EQ(shown, want);
  EXPECT_NE(wide.last.find("48;5;51m "), std::string::npos) << "the block: a cyan blank";
}

TEST(termrender, attributes_reach_the_terminal) {
  const struct {
    const char* name;
    uint8_t attr;
    const char* text;
    bool reverse, blink, underline;
  } cases[] = {
      {"plain", attr_white, "A", false, false, false},
      {"reverse", attr_white | attrbit::reverse, "A", true, false, false},
      {"blink", attr_white | attrbit::blink, "A", false, true, false},
      {"underline", attr_white | attrbit::underline, "A", false, false, true},
      {"secret hides the character", 0xE0 | attrbit::reverse, " ", false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    rig t;
    t.text(0, 0, "A", c.attr);
    t.frame();
    auto v = t.vt.cell(0, 0);
    EXPECT_EQ(v.text, c.text);
    EXPECT_EQ(v.reverse, c.reverse);
    EXPECT_EQ(v.blink, c.blink);
    EXPECT_EQ(v.underline, c.underline);
  }
}

TEST(termrender, cursor_position_shape_and_visibility_come_last) {
  rig t;
  t.scr().cursor = cursorstate{7, 3, true, false, 11, 15};  // insert cursor, steady
  t.frame();
  EXPECT_EQ(t.vt.cursor_row(), 3);
  EXPECT_EQ(t.vt.cursor_col(), 7);
  EXPECT_TRUE(t.vt.cursor_visible);
  EXPECT_EQ(t.vt.cursor_shape, VTERM_PROP_CURSORSHAPE_UNDERLINE);
  EXPECT_FALSE(t.vt.cursor_blink);
  EXPECT_TRUE(t.last.ends_with("\x1b[4;8H\x1b[4 q\x1b[?25h"));

  t.scr().cursor.top = 0;
  t.scr().cursor.blink = true;
  t.text(0, 0, "Z");
  t.scr().cursor.col = 7;
  t.scr().cursor.row = 3;
  t.frame();
  EXPECT_TRUE(t.last.ends_with("\x1b[4;8H\x1b[1 q")) << testing::show(t.last);
  EXPECT_EQ(t.vt.cursor_shape, VTERM_PROP_CURSORSHAPE_BLOCK);

  t.scr().cursor.shown = false;
  t.frame();
  EXPECT_EQ(t.last, "\x1b[?25l");
  EXPECT_FALSE(t.vt.cursor_visible);
}

TEST(termrender, text_changes_do_not_rescan_the_graphics_layer) {
  rig t;
  t.gr().fillbox(0, 0, 100, 100, 5);
  t.frame();
  uint64_t scans = t.r.bg_scans();
  for (int i = 0; i < 10; ++i) {
    t.text(i, 5, "x");
    t.frame();
  }
  EXPECT_EQ(t.r.bg_scans(), scans);
  t.gr().pset(300, 300, 4);
  t.frame();
  EXPECT_EQ(t.r.bg_scans(), scans + 1);
}

// A frame works out again only the cells that changed (and a pair's other half, and the cells
// over changed dots), and sends what a frame working out every cell would send.
TEST(termrender, a_frame_visits_only_what_changed) {
  constexpr int everything = screen_cols * screen_rows;
  struct row {
    const char* name;
    void (*change)(rig&);
    int visited;
    const char* bytes;  // nullptr: not checked here
  };
  // Before each row: "A漢B" at columns 10..13 of row 3 over a cleared layer, all sent.
  const row rows[] = {
      {"nothing", [](rig&) {}, 0, ""},
      {"the same character again", [](rig& t) { t.text(10, 3, "A"); }, 0, ""},
      {"one single cell", [](rig& t) { t.text(40, 7, "x"); }, 1, "\x1b[8;41Hx\x1b[H"},
      {"an attribute", [](rig& t) { t.scr().set_attr(13, 3, attr_cyan); }, 1, nullptr},
      {"the left half of a pair", [](rig& t) { t.text(11, 3, "*"); }, 2, nullptr},
      {"the cell after a pair", [](rig& t) { t.text(13, 3, "*"); }, 1, nullptr},
      {"a pair over a single and a left half", [](rig& t) { t.text(10, 3, "字"); }, 3, nullptr},
      {"a dot under a cell", [](rig& t) { t.gr().pset(8 * 20 + 3, 16 * 5 + 2, 4); }, 1, nullptr},
      {"a dot on the hidden bank",
       [](rig& t) {
         t.gr().select(1, -1);
         t.gr().fillbox(0, 0, 639, 399, 4);
       },
       0, ""},
      {"the shown bank switched", [](rig& t) { t.gr().select(-1, 1); }, everything, nullptr},
      {"a palette colour", [](rig& t) { t.gr().set_palette(0, 0x123); }, everything, nullptr},
      {"the same palette colour", [](rig& t) { t.gr().set_palette(0, 0x000); }, 0, ""},
      {"the layer hidden", [](rig& t) { t.gr().show(false); }, everything, nullptr},
  };
  for (auto& r : rows) {
    SCOPED_TRACE(r.name);
    rig t;
    t.scr().cursor = cursorstate{0, 0, true, true, 0, 15};
    t.text(10, 3, "A漢B");
    t.frame();
    uint64_t read = t.r.bg_cells_read();
    r.change(t);
    t.frame();
    EXPECT_EQ(t.r.visited(), r.visited);
    if (r.bytes) {
      EXPECT_EQ(t.last, r.bytes);
    }
    if (r.visited < everything) {
      EXPECT_LE(t.r.bg_cells_read() - read, 1u);
    }
    t.frame();
    EXPECT_EQ(t.r.visited(), 0) << "the next frame has nothing to do";
    EXPECT_EQ(t.last, "");
  }
}

// The renderer follows one screen by its change stamps: a second screen is another screen.
TEST(termrender, another_screen_is_sent_whole) {
  rig t;
  t.text(0, 0, "abc");
  t.frame();
  textscreen other = t.scr();
  other.put_single(1, 0, 'X', attr_white);
  std::string out;
  t.r.frame(other, t.gr(), out);
  EXPECT_EQ(t.r.visited(), screen_cols * screen_rows);
  t.vt.feed(out);
  EXPECT_EQ(t.vt.row(0).substr(0, 3), "aXc");
}

// Rows top to top + height - 1 moved by k (up when positive) as a log area scrolls, the rows
// they leave written with a line of their own.
void scroll_band(textscreen& scr, int top, int height, int k) {
  int bottom = std::min(top + height, screen_rows) - 1;
  if (k == 0 || bottom - top < 1) return;
  auto copy_row = [&](int to, int from) {
    for (int col = 0; col < screen_cols; ++col) scr.set_raw(col, to, scr.at(col, from));
  };
  if (k > 0) {
    for (int r = top; r + k <= bottom; ++r) copy_row(r, r + k);
  } else {
    for (int r = bottom; r + k >= top; --r) copy_row(r, r + k);
  }
  int fresh = k > 0 ? std::max(bottom - k + 1, top) : top;
  for (int r = fresh; r < fresh + std::abs(k) && r <= bottom; ++r)
    for (int col = 0; col < screen_cols; ++col)
      scr.put_single(col, r, static_cast<uint8_t>('a' + (r + col) % 26), attr_cyan);
}

// What one full frame shows on a fresh terminal of that width.
std::unique_ptr<vtscreen> full_frame(const textscreen& scr, const graphics& gr, const renderopts& o, int width) {
  termrender full;
  full.opts = o;
  auto vt = std::make_unique<vtscreen>(screen_rows, width);
  std::string bytes;
  full.frame(scr, gr, bytes);
  vt->feed(bytes);
  return vt;
}

// A log area that scrolls a line is moved by the terminal: the frame sends the margins, the
// deleted or inserted line and the new line's cells, not the rows that only moved.
TEST(termrender, a_scrolled_band_is_moved_by_the_terminal) {
  for (int k : {1, -1, 2}) {
    SCOPED_TRACE(k);
    rig t;
    for (int r = 0; r < screen_rows; ++r)
      for (int col = 0; col < screen_cols; ++col)
        t.scr().put_single(col, r, static_cast<uint8_t>('A' + (r * 7 + col) % 26), r % 2 ? attr_white : attr_cyan);
    t.frame();
    scroll_band(t.scr(), 1, 5, k);
    const std::string& bytes = t.frame();
    EXPECT_LT(bytes.size(), 80u * static_cast<unsigned>(std::abs(k)) + 120u) << "the new lines and the scroll alone";
    EXPECT_NE(bytes.find(k > 0 ? "M" : "L"), std::string::npos);
    const auto vt = full_frame(t.scr(), t.gr(), renderopts{}, screen_cols);
    for (int r = 0; r < screen_rows; ++r) EXPECT_EQ(t.vt.row(r), vt->row(r)) << "row " << r;
  }
}

// The terminal as one full frame on a fresh terminal leaves it: text and colours shown.
void expect_full_frame(rig& t, const renderopts& o, int width) {
  const auto vt = full_frame(t.scr(), t.gr(), o, width);
  for (int r = 0; r < screen_rows; ++r)
    for (int col = 0; col < width; ++col) {
      SCOPED_TRACE(::testing::Message() << "row " << r << " col " << col);
      ASSERT_EQ(t.vt.cell(r, col).text, vt->cell(r, col).text);
      ASSERT_EQ(t.vt.cell(r, col).bg, vt->cell(r, col).bg);
    }
}

// Where the terminal erases in the pen's colours, a long run of blanks is erased (to the end of
// the line only where the terminal is as wide as the screen), a short one written; elsewhere
// blanks are always written.
TEST(termrender, runs_of_blanks_are_erased_where_the_terminal_erases_in_the_pen_colour) {
  const struct {
    const char* name;
    bool bce;
    int width;
    std::vector<std::string> sent, not_sent;
  } rows[] = {
      {"as wide as the screen", true, 80, {"AB\x1b[58X", "C   D\x1b[K"}, {"\x1b[15X"}},
      {"wider", true, 100, {"AB\x1b[58X", "C   D\x1b[15X"}, {"\x1b[K"}},
      {"not erasing", false, 80, {"C   D"}, {"X", "\x1b[K"}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    const renderopts o{true, 1, 256, r.bce, r.width};
    rig t(o, r.width);
    t.gr().set_palette(9, 0x4A2);
    t.gr().fillbox(0, 3 * 16, 639, 3 * 16 + 15, 9);
    for (int col = 0; col < screen_cols; ++col) t.scr().put_single(col, 3, 'x', attr_white);
    t.frame();
    std::string line = "AB" + std::string(58, ' ') + "C   D" + std::string(15, ' ');
    for (int col = 0; col < screen_cols; ++col)
      t.scr().put_single(col, 3, static_cast<uint8_t>(line[static_cast<size_t>(col)]), attr_white);
    const std::string& bytes = t.frame();
    for (const std::string& want : r.sent) EXPECT_NE(bytes.find(want), std::string::npos) << testing::show(want);
    std::string text = bytes.substr(bytes.find("AB"));
    for (const std::string& never : r.not_sent)
      EXPECT_EQ(text.find(never), std::string::npos) << testing::show(never) << " in " << testing::show(text);
    EXPECT_EQ(t.vt.row(3).substr(0, 80), line);
    EXPECT_EQ(t.vt.cell(3, 40).bg, 0xAA4422u) << "the erased blanks in the row's colour";
    expect_full_frame(t, o, r.width);
  }
}

// A log area's line blanked by a scroll: on a terminal as wide as the screen that erases in the
// pen's colours it is blanked in the colours of its blanks, and only its characters are sent;
// on a wider one the blanked line beyond the screen keeps the terminal's own colours.
TEST(termrender, a_scroll_blanks_the_new_line_in_its_own_colours_where_that_stays_on_the_screen) {
  for (int width : {80, 100}) {
    SCOPED_TRACE(width);
    const renderopts o{true, 1, 256, true, width};
    rig t(o, width);
    t.gr().set_palette(9, 0x444);
    t.gr().fillbox(0, 16, 639, 6 * 16 - 1, 9);
    auto line = [&t](int row, int n) {
      const std::string call{'J', static_cast<char>('A' + n % 26), static_cast<char>('0' + n % 10),
                             static_cast<char>('A' + n * 7 % 26), static_cast<char>('A' + n * 3 % 26),
                             static_cast<char>('A' + n * 5 % 26)};
      std::string s = "   " + std::to_string(n) + " " + call + " 27/01/02 12:0" + std::to_string(n % 10) + " 599 599 " +
                      std::to_string(n * 3 % 47) + "M";
      s.resize(screen_cols, ' ');
      for (int col = 0; col < screen_cols; ++col)
        t.scr().put_single(col, row, static_cast<uint8_t>(s[static_cast<size_t>(col)]), attr_white);
    };
    for (int row = 1; row <= 5; ++row) line(row, row + 10);
    t.frame();
    for (int row = 1; row <= 5; ++row) line(row, row + 11);
    const std::string& bytes = t.frame();
    EXPECT_NE(bytes.find("\x1b[M"), std::string::npos) << testing::show(bytes);
    if (width == 80) {
      EXPECT_EQ(bytes.find("\x1b[m"), std::string::npos) << "no reset: " << testing::show(bytes);
      EXPECT_LT(bytes.size(), 80u) << "fewer than the line written whole: " << testing::show(bytes);
    } else {
      EXPECT_NE(bytes.find("\x1b[m\x1b[2;6r"), std::string::npos) << testing::show(bytes);
      EXPECT_EQ(t.vt.cell(5, 90).bg, 0u) << "beyond the screen, the terminal's own colour";
      EXPECT_TRUE(t.vt.cell(5, 90).bg_default);
    }
    EXPECT_EQ(t.vt.cell(5, 60).bg, 0x444444u);
    expect_full_frame(t, o, width);
  }
}

// Whatever happens between frames, the terminal ends up showing what one full frame shows, and
// each frame sends the very bytes a renderer working out every cell sends. The terminal is as
// wide as the screen (a character in its last column leaves the cursor waiting to wrap) or wider,
// of 24-bit colour, 256 or 8 colours (where bold brings the bright half), erasing in the pen's
// colours (as libvterm does) or taken not to.
class diff_frames : public ::testing::TestWithParam<std::tuple<int, int, bool>> {};

TEST_P(diff_frames, match_a_full_frame) {
  const auto [width, colours, bce] = GetParam();
  const renderopts o{colours == colours_direct, 1, colours == colours_direct ? 256 : colours, bce, width};
  rig inc(o, width);
  // The reference sees a copy of the models at another address every frame: it works out
  // every cell each time, as the renderer always did, against the same previous frame.
  termrender every;
  every.opts = o;
  textscreen scr_copy[2];
  graphics gr_copy[2];
  std::mt19937 rnd(20261220);
  const char* kanji[] = {"漢", "字", "○", "\x86\xA3", "　"};
  const uint8_t attrs[] = {attr_white, attr_cyan, 0x41 | attrbit::reverse, 0x81 | attrbit::underline,
                           0xE0, 0x21 | attrbit::blink};
  for (int step = 0; step < 240; ++step) {
    SCOPED_TRACE(step);
    for (int k = 0; k < 6; ++k) {
      int col = static_cast<int>(rnd() % 80), row = static_cast<int>(rnd() % 25);
      uint8_t a = attrs[rnd() % 6];
      switch (rnd() % 11) {
        case 0: inc.text(col, row, kanji[rnd() % 5], a); break;
        case 1: inc.text(col, row, "ab", a); break;
        case 2: inc.scr().set_attr(col, row, a); break;
        case 3: inc.gr().fillbox(col * 8 + 3, row * 16 + 5, col * 8 + 20, row * 16 + 9,
                                 static_cast<int>(rnd() % 16)); break;
        case 4: inc.scr().set_raw(col, row, cell{0x8ABF, a, rnd() % 2 ? half::left : half::right});
                break;
        case 5: inc.gr().select(static_cast<int>(rnd() % 2), step % 11 == 0 ? static_cast<int>(rnd() % 2) : -1);
                inc.gr().pset(col * 8, row * 16 + 15, static_cast<int>(rnd() % 16)); break;
        case 6: inc.scr().put_single(col, row, ' ', a); break;
        case 7:  // a few cells of a row a little apart, as a log line differs from the one before
          for (int n = 0; n < 4; ++n, col += 1 + static_cast<int>(rnd() % 5))
            inc.scr().put_single(col % 80, row, static_cast<uint8_t>('0' + rnd() % 10), attrs[rnd() % 6]);
          break;
        case 8:  // the edges: the last column, a pair ending there, the bottom right cell
          if (rnd() % 2) inc.text(78, row, kanji[rnd() % 5], a);
          inc.scr().put_single(79, rnd() % 3 ? row : 24, static_cast<uint8_t>('A' + rnd() % 26), a);
          break;
        case 9: inc.scr().cursor.shown = !inc.scr().cursor.shown; break;
        default: scroll_band(inc.scr(), row, static_cast<int>(rnd() % 8), static_cast<int>(rnd() % 7) - 3); break;
      }
    }
    if (step % 17 == 0) inc.gr().set_palette(static_cast<int>(rnd() % 16), rnd() & 0xFFF);
    if (step % 29 == 0) inc.gr().show(!inc.gr().shown());
    inc.scr().cursor.col = static_cast<int>(rnd() % 80);
    inc.scr().cursor.row = static_cast<int>(rnd() % 25);
    inc.frame();
    scr_copy[step % 2] = inc.scr();
    gr_copy[step % 2] = inc.gr();
    std::string every_bytes;
    every.frame(scr_copy[step % 2], gr_copy[step % 2], every_bytes);
    ASSERT_EQ(inc.last, every_bytes);

    const auto full = full_frame(inc.scr(), inc.gr(), o, width);
    const vtscreen& vt = *full;
    for (int row = 0; row < 25; ++row)
      for (int col = 0; col < width; ++col) {
        auto a = inc.vt.cell(row, col), b = vt.cell(row, col);
        SCOPED_TRACE(::testing::Message() << "row " << row << " col " << col);
        ASSERT_EQ(a.text, b.text);
        ASSERT_EQ(a.width, b.width);
        // The right half of a wide character keeps stale colours in libvterm: not shown.
        if (col > 0 && b.text.empty() && vt.cell(row, col - 1).width == 2) continue;
        if (a.text != " " || a.reverse || a.underline) {
          ASSERT_EQ(a.fg, b.fg);
          ASSERT_EQ(a.bold, b.bold);
        }
        ASSERT_EQ(a.bg, b.bg);
        ASSERT_EQ(a.reverse, b.reverse);
        ASSERT_EQ(a.underline, b.underline);
        ASSERT_EQ(a.blink, b.blink);
      }
    if (inc.scr().cursor.shown) {
      ASSERT_EQ(inc.vt.cursor_col(), vt.cursor_col());
      ASSERT_EQ(inc.vt.cursor_row(), vt.cursor_row());
    }
  }
}

INSTANTIATE_TEST_SUITE_P(termrender, diff_frames,
                         ::testing::Combine(::testing::Values(80, 100), ::testing::Values(colours_direct, 256, 8),
                                            ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<int, int, bool>>& i) {
                           int colours = std::get<1>(i.param);
                           return std::to_string(std::get<0>(i.param)) + "_columns_" +
                                  (colours == colours_direct ? std::string("24_bit") : std::to_string(colours)) +
                                  "_colours" + (std::get<2>(i.param) ? "_erasing" : "");
                         });

}  // namespace
}  // namespace kob
