// The renderer's cursor moves and pen changes: the shortest bytes, and where a real terminal
// emulator (libvterm) ends up after them, in a terminal of exactly 80 columns (where a character
// in the last column leaves the cursor waiting to wrap) and in a wider one.
#include <gtest/gtest.h>

#include <random>

#include "platform/termencode.h"
#include "support/text.h"
#include "support/vtscreen.h"

namespace kob {
namespace {

using testing::vtscreen;

constexpr int past_end = termcursor::past_end;

// Puts the terminal's cursor where `at` says: after a character in the last column for past_end.
void stand_at(vtscreen& vt, termcursor at) {
  std::string s = "\x1b[" + std::to_string(at.row + 1) + ";" + std::to_string(std::min(at.col, 79) + 1) + "H";
  if (at.col == past_end) s += "x";
  vt.feed(s);
}

TEST(termencode, each_move_takes_the_shortest_way) {
  const struct {
    const char* name;
    termcursor from;
    int col, row;
    const char* bytes;
  } cases[] = {
      {"already there", {10, 3}, 10, 3, ""},
      {"unknown: the whole position", {-1, -1}, 10, 3, "\x1b[4;11H"},
      {"home", {-1, -1}, 0, 0, "\x1b[H"},
      {"top row: the row left out", {-1, -1}, 17, 0, "\x1b[;18H"},
      {"first column: the column left out", {-1, -1}, 0, 8, "\x1b[9H"},
      {"one right", {10, 3}, 11, 3, "\x1b[C"},
      {"right by a count", {5, 3}, 12, 3, "\x1b[7C"},
      {"far right: the column, as short", {10, 3}, 40, 3, "\x1b[41G"},
      {"one left", {10, 3}, 9, 3, "\b"},
      {"three left", {10, 3}, 7, 3, "\b\b\b"},
      {"far left: the column", {60, 3}, 7, 3, "\x1b[8G"},
      {"to the first column", {60, 3}, 0, 3, "\r"},
      {"next row", {10, 3}, 10, 4, "\n"},
      {"next row, first column", {10, 3}, 0, 4, "\n\r"},
      {"two rows down, one left", {10, 3}, 9, 5, "\n\n\b"},
      {"one row up", {10, 3}, 10, 2, "\x1b[A"},
      {"far down: the row", {10, 3}, 10, 20, "\x1b[21d"},
      {"waiting to wrap: to the first column", {past_end, 3}, 0, 3, "\r"},
      {"waiting to wrap: a column is named", {past_end, 3}, 78, 3, "\x1b[79G"},
      {"waiting to wrap: next row", {past_end, 3}, 5, 4, "\n\x1b[6G"},
      {"waiting to wrap on the last row", {past_end, 24}, 79, 24, "\x1b[80G"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string out;
    move_cursor(out, c.from, c.col, c.row);
    EXPECT_EQ(out, c.bytes) << testing::show(out);
    EXPECT_EQ(move_cost(c.from, c.col, c.row), static_cast<int>(out.size()));
  }
}

// From every corner and edge to every other, waiting to wrap or not: the cursor lands where it
// was sent, and nothing scrolls.
TEST(termencode, every_move_lands_where_it_was_sent) {
  const int cols[] = {0, 1, 4, 40, 77, 78, 79, past_end};
  const int rows[] = {0, 1, 3, 12, 21, 23, 24};
  for (int width : {80, 100}) {
    vtscreen vt(25, width);
    vt.feed("\x1b[1;61HT\x1b[25;61HB");  // marks that a scroll would move
    for (int fr : rows)
      for (int fc : cols)
        for (int tr : rows)
          for (int tc : cols) {
            if (tc == past_end) continue;
            SCOPED_TRACE(::testing::Message() << width << " columns, " << fc << "," << fr << " to " << tc << "," << tr);
            stand_at(vt, termcursor{fc, fr});
            std::string out;
            move_cursor(out, termcursor{fc, fr}, tc, tr);
            vt.feed(out + "*");
            ASSERT_EQ(vt.cell(tr, tc).text, "*") << testing::show(out);
            ASSERT_EQ(vt.cell(0, 60).text, "T");
            ASSERT_EQ(vt.cell(24, 60).text, "B");
            vt.feed("\x1b[" + std::to_string(tr + 1) + ";" + std::to_string(tc + 1) + "H ");
          }
  }
}

pen make_pen(rgb fg, rgb bg, uint8_t flags, int depth) { return pen{to_term(fg, depth), to_term(bg, depth), flags}; }

TEST(termencode, a_pen_change_sends_only_what_differs_or_a_reset_where_shorter) {
  using namespace penflag;
  const int depth = colours_direct;
  const pen white = make_pen(0xFFFFFF, 0x444444, 0, depth);
  const struct {
    const char* name;
    pen have;
    bool known;
    pen want;
    const char* bytes;
  } cases[] = {
      {"the same", white, true, white, ""},
      {"unknown: all of it, as indexes where they are the colours", white, false, white,
       "\x1b[0;38;5;231;48;2;68;68;68m"},
      {"the foreground", white, true, make_pen(0x00FFFF, 0x444444, 0, depth), "\x1b[38;5;51m"},
      {"a palette colour no index is", white, true, make_pen(0xFFFFFF, 0x0099BB, 0, depth), "\x1b[48;2;0;153;187m"},
      {"blue: an index colour schemes change", white, true, make_pen(0x0000FF, 0x444444, 0, depth),
       "\x1b[38;2;0;0;255m"},
      {"reverse on", white, true, make_pen(0xFFFFFF, 0x444444, reverse, depth), "\x1b[7m"},
      {"reverse off, the colours kept", make_pen(0xFFFFFF, 0x444444, reverse, depth), true, white, "\x1b[27m"},
      {"blink and underline off", make_pen(0xFFFFFF, 0x444444, blink | underline, depth), true, white,
       "\x1b[25;24m"},
      {"everything differs: a reset is shorter",
       make_pen(0xFFFFFF, 0x444444, blink | underline | reverse, depth), true, make_pen(0xFF0000, 0x0000FF, 0, depth),
       "\x1b[0;38;5;196;48;2;0;0;255m"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string out;
    change_pen(out, c.want, c.have, c.known);
    EXPECT_EQ(out, c.bytes) << testing::show(out);
  }
}

// Random pens one after another at every colour depth (bold for the bright half of 8): each
// character shows the pen it was meant to have.
TEST(termencode, pen_changes_give_the_terminal_the_pen_wanted) {
  std::mt19937 rnd(20270102);
  const rgb colours[] = {0x000000, 0xFFFFFF, 0x00FFFF, 0x444444, 0x880000, 0x0099BB, 0xFFFF00};
  for (int depth : {colours_direct, 256, 16, 8}) {
    SCOPED_TRACE(depth);
    vtscreen vt;
    vtscreen fresh;
    pen have{};
    bool known = false;
    std::string all;
    for (int i = 0; i < 400; ++i) {
      pen want = make_pen(colours[rnd() % 7], colours[rnd() % 7], static_cast<uint8_t>(rnd() % 8), depth);
      std::string out = "\x1b[" + std::to_string(i / 80 + 1) + ";" + std::to_string(i % 80 + 1) + "H";
      change_pen(out, want, have, known);
      vt.feed(out + "A");
      std::string whole = "\x1b[" + std::to_string(i / 80 + 1) + ";" + std::to_string(i % 80 + 1) + "H";
      change_pen(whole, want, have, false);
      fresh.feed(whole + "A");
      have = want;
      known = true;
      auto a = vt.cell(i / 80, i % 80), b = fresh.cell(i / 80, i % 80);
      SCOPED_TRACE(i);
      ASSERT_EQ(a.fg, b.fg);
      ASSERT_EQ(a.bg, b.bg);
      ASSERT_EQ(a.reverse, b.reverse);
      ASSERT_EQ(a.blink, b.blink);
      ASSERT_EQ(a.underline, b.underline);
      ASSERT_EQ(a.bold, b.bold);
    }
  }
}

}  // namespace
}  // namespace kob
