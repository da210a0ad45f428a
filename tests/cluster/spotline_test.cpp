// The spot lines of the cluster nodes as they come off the wire, and the lines that must never
// reach the map.
#include <gtest/gtest.h>

#include "cluster/spotline.h"
#include "cluster/bandmap.h"
#include "cluster/spottable.h"
#include "logstore/bandtab.h"

namespace kob::testing {
namespace {

// Follows a node's line through the cluster code: spot_read turns it into a spot or a reason for
// refusing it, spottable merges and ages the spots, and bandmap_rows and bandmap_cells lay one
// band's entries out as text. Times are plain arguments, so no test waits for a clock. The table
// tests build their spots with mk and bypass the reader. The map tests fill a table first, since
// both layouts work on the entry pointers that band() returns in frequency order.
TEST(spot_read, the_nodes_layouts) {
  struct row {
    const char* name;
    std::string line;
    std::string call;
    // The node writes kHz with decimals and the record holds whole Hz: 14025.3 is expected as
    // 14'025'300.
    int64_t hz;
    // The comment comes back without its padding and is held to 30 characters, so the wide one
    // stops at "runs in". Each byte outside ASCII turns into a dot: one three-byte character gives
    // three dots.
    std::string spotter, comment;
    // Minutes after midnight from the hhmmZ field: 0123Z is 1 * 60 + 23 = 83. 0000Z is a valid 0,
    // so zero cannot stand for a missing time.
    int utcmin;
  } rows[] = {
      {"DX Spider", "DX de JA1AAA:     7012.0  JA2BBB       CQ TEST                 0123Z",
       "JA2BBB", 7'012'000, "JA1AAA", "CQ TEST", 83},
      {"DX Spider with a spot alarm and CR", "DX de JA1AAA:     7012.0  JA2BBB       CQ TEST                 0123Z\a\a\r",
       "JA2BBB", 7'012'000, "JA1AAA", "CQ TEST", 83},
      {"CC Cluster skimmer", "DX de JA1ZLO-#:  14025.3  JA1ABC       CW 25 dB 22 WPM CQ             2359Z",
       "JA1ABC", 14'025'300, "JA1ZLO-#", "CW 25 dB 22 WPM CQ", 23 * 60 + 59},
      {"AR-Cluster with a locator", "DX de K1TTT:     21074.0  JA3XYZ       FT8 -12dB                0801Z FN32",
       "JA3XYZ", 21'074'000, "K1TTT", "FT8 -12dB", 8 * 60 + 1},
      {"six-character locator", "DX de JH1ABC-2:   50313.0  JA6AAA       ALL JA 1                 1200Z PM95ut",
       "JA6AAA", 50'313'000, "JH1ABC-2", "ALL JA 1", 720},
      {"lower case and no comment", "dx de ja1aaa:      3535.0  jr1zzz/1                              0000Z",
       "JR1ZZZ/1", 3'535'000, "JA1AAA", "", 0},
      {"microwave pushing the columns", "DX de JA1AAA:1296100.00  JA1YAA       FM                       0505Z",
       "JA1YAA", 1'296'100'000, "JA1AAA", "FM", 305},
      {"a comment wider than its column", "DX de JA1AAA:   144100.0  JA1ZZZ   very long comment that runs into the time 0123Z",
       "JA1ZZZ", 144'100'000, "JA1AAA", "very long comment that runs in", 83},
      {"high bytes in the comment", "DX de JA1AAA:   430100.0  7K1ABC       \xe3\x81\x82 CQ  0123Z",
       "7K1ABC", 430'100'000, "JA1AAA", "... CQ", 83},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    spotread got = spot_read(r.line);
    ASSERT_EQ(got.kind, linekind::spot);
    EXPECT_EQ(got.s.call, r.call);
    EXPECT_EQ(got.s.hz, r.hz);
    EXPECT_EQ(got.s.spotter, r.spotter);
    EXPECT_EQ(got.s.comment, r.comment);
    EXPECT_EQ(got.s.utcmin, r.utcmin);
  }
}

TEST(spot_read, refused_lines_and_their_reasons) {
  struct row {
    const char* name;
    // A std::string, because one row holds a NUL that would end a C string early and another is
    // built to its length at run time.
    std::string line;
    // The bad rows all begin with "DX de" and then fail; the text rows begin otherwise. A line
    // that never claimed to be a spot is thus kept apart from a broken one.
    linekind kind;
    spotbad why;
  } rows[] = {
      {"an announcement", "To ALL de JA1AAA: ALL JA starts at 21:00", linekind::text, spotbad::columns},
      {"WWV", "WWV de W0MU <18>:   SFI=150, A=5, K=1, No Storms -> No Storms", linekind::text, spotbad::columns},
      {"SH/DX output", "  7012.0  JA2BBB       2-Jan-2027 0123Z  CQ TEST        <JA1AAA>", linekind::text, spotbad::columns},
      {"the login prompt", "login: ", linekind::text, spotbad::columns},
      {"no colon after the spotter", "DX de JA1AAA      7012.0  JA2BBB   CQ    0123Z", linekind::bad, spotbad::columns},
      {"frequency not a number", "DX de JA1AAA:     7O12.0  JA2BBB   CQ    0123Z", linekind::bad, spotbad::columns},
      {"frequency with a bare dot", "DX de JA1AAA:     7012.  JA2BBB   CQ    0123Z", linekind::bad, spotbad::columns},
      {"a call of letters only", "DX de JA1AAA:     7012.0  TEST     CQ    0123Z", linekind::bad, spotbad::columns},
      {"a call with a dash", "DX de JA1AAA:     7012.0  JA2-BB   CQ    0123Z", linekind::bad, spotbad::columns},
      {"no time", "DX de JA1AAA:     7012.0  JA2BBB   CQ TEST", linekind::bad, spotbad::columns},
      {"hour 24", "DX de JA1AAA:     7012.0  JA2BBB   CQ    2400Z", linekind::bad, spotbad::columns},
      {"cut after the call", "DX de JA1AAA:     7012.0  JA2BBB", linekind::bad, spotbad::columns},
      {"60 m is no band of the log", "DX de JA1AAA:     5357.0  JA2BBB   FT8   0123Z", linekind::bad, spotbad::band},
      {"above 7.3 MHz", "DX de JA1AAA:     7400.0  JA2BBB   CQ    0123Z", linekind::bad, spotbad::band},
      {"a zero frequency", "DX de JA1AAA:        0.0  JA2BBB   CQ    0123Z", linekind::bad, spotbad::band},
      {"an escape sequence", "DX de JA1AAA:     7012.0  JA2BBB   \x1b[2J   0123Z", linekind::bad, spotbad::control},
      {"a NUL inside", std::string("DX de JA1AAA:     7012.0  JA2BBB  \0 CQ  0123Z", 46), linekind::bad, spotbad::control},
      {"a tab", "DX de JA1AAA:\t7012.0  JA2BBB   CQ    0123Z", linekind::bad, spotbad::control},
      {"overlong", "DX de JA1AAA:     7012.0  JA2BBB   " + std::string(200, 'X') + " 0123Z", linekind::bad, spotbad::overlong},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    spotread got = spot_read(r.line);
    EXPECT_EQ(got.kind, r.kind);
    // A text line has no reason to give, so the spotbad::columns in those rows only fills the
    // field and is not compared.
    if (r.kind == linekind::bad) {
      EXPECT_EQ(got.why, r.why);
    }
  }
}

// Each of the five lines must land in exactly one counter: one spot, one text and three bad. The
// bad ones are one outside the bands and two cut off after the spotter.
TEST(spot_read, counts_by_reason) {
  spotcounts n;
  for (const char* l : {"DX de JA1AAA:     7012.0  JA2BBB   CQ    0123Z", "hello", "DX de JA1AAA:  5357.0  JA2BBB  x  0123Z",
                        "DX de JA1AAA: x", "DX de JA1AAA: 1"})
    n.count(spot_read(l));
  EXPECT_EQ(n.spots, 1u);
  EXPECT_EQ(n.texts, 1u);
  EXPECT_EQ(n.bad[static_cast<size_t>(spotbad::band)], 1u);
  EXPECT_EQ(n.bad[static_cast<size_t>(spotbad::columns)], 2u);
  EXPECT_EQ(n.badall(), 3u);
}

// A trailing CR is dropped and a tab becomes a blank, while ESC and 0xff each become a dot, so an
// escape sequence arrives as harmless-looking text such as ".[2J". The second argument caps the
// length: 500 characters come back as 78.
TEST(cluster_textline, only_printable_bytes_reach_the_window) {
  EXPECT_EQ(cluster_textline("To ALL de JA1AAA: QRV\r", 80), "To ALL de JA1AAA: QRV");
  EXPECT_EQ(cluster_textline("a\tb\x1b[2Jc\xff", 80), "a b.[2Jc.");
  EXPECT_EQ(cluster_textline(std::string(500, 'x'), 78), std::string(78, 'x'));
}

// The tenths are cut off, not rounded: 14'025'390 Hz is 14025.39 kHz and must read 14025.3, not
// 14025.4.
TEST(spot_khztext, one_decimal_as_the_nodes_write) {
  EXPECT_EQ(spot_khztext(7'012'000), "7012.0");
  EXPECT_EQ(spot_khztext(14'025'390), "14025.3");
  EXPECT_EQ(spot_khztext(1'296'100'000), "1296100.0");
}

// Sets only what the table keys and sorts by; the other fields of the spot keep their defaults.
spot mk(std::string call, int64_t hz) {
  spot s;
  s.call = std::move(call);
  s.hz = hz;
  return s;
}

// Flattens one band to "call@kHz" in the order the table returns it, so a single comparison checks
// content, frequency and order together.
std::vector<std::string> calls(const spottable& t, int band) {
  std::vector<std::string> out;
  for (const spotentry* e : t.band(band)) out.push_back(e->s.call + "@" + spot_khztext(e->s.hz));
  return out;
}

TEST(spottable, merged_by_call_and_band_in_frequency_order) {
  spottable t;
  int b7 = bandcode("7"), b14 = bandcode("14");
  EXPECT_TRUE(t.add(mk("JA2BBB", 7'012'000), 0));
  EXPECT_TRUE(t.add(mk("JA1AAA", 7'030'000), 1));
  EXPECT_TRUE(t.add(mk("JA3CCC", 7'001'000), 2));
  EXPECT_TRUE(t.add(mk("JA2BBB", 14'012'000), 3));
  // 5357.0 kHz lies in no band of the log, so add refuses it and the size checked below does not
  // count it.
  EXPECT_FALSE(t.add(mk("JA2BBB", 5'357'000), 3));
  EXPECT_EQ(calls(t, b7), (std::vector<std::string>{"JA3CCC@7001.0", "JA2BBB@7012.0", "JA1AAA@7030.0"}));
  // The same station spotted again on the band moves; on another band it is another spot.
  EXPECT_TRUE(t.add(mk("JA2BBB", 7'040'000), 4));
  EXPECT_EQ(calls(t, b7), (std::vector<std::string>{"JA3CCC@7001.0", "JA1AAA@7030.0", "JA2BBB@7040.0"}));
  EXPECT_EQ(calls(t, b14), (std::vector<std::string>{"JA2BBB@14012.0"}));
  // Five adds were accepted, but the second JA2BBB on 7 MHz replaced the first, which leaves three
  // entries there and one on 14 MHz.
  EXPECT_EQ(t.size(), 4u);
  ASSERT_NE(t.find("JA2BBB", b7), nullptr);
  // The entry takes the time of the latest add as well as its frequency; ageing depends on this.
  EXPECT_EQ(t.find("JA2BBB", b7)->heard, 4);
  EXPECT_EQ(t.find("JA9ZZZ", b7), nullptr);
}

// The table keeps a spot for 1800 seconds and holds three at most.
TEST(spottable, aged_out_by_the_clock_passed_in_and_capped) {
  spottable t(30 * 60, 3);
  int b7 = bandcode("7");
  t.add(mk("JA1AAA", 7'001'000), 0);
  t.add(mk("JA1BBB", 7'002'000), 600);
  t.add(mk("JA1AAA", 7'003'000), 1200);  // heard again: its age starts afresh
  // JA1AAA was first heard at 0 but again at 1200, so its age is 600 here, and JA1BBB's is 1200.
  // Neither is due.
  EXPECT_EQ(t.prune(1800), 0u);
  EXPECT_EQ(t.prune(2401), 1u);  // JA1BBB, 30 minutes and a second after it was heard
  EXPECT_EQ(calls(t, b7), (std::vector<std::string>{"JA1AAA@7003.0"}));
  t.add(mk("JA1CCC", 7'004'000), 2500);
  t.add(mk("JA1DDD", 7'005'000), 2600);
  // The next add leaves the size at three, because one entry comes in and one goes. Only the
  // version tells a reader that the content changed.
  uint64_t v = t.version();
  t.add(mk("JA1EEE", 7'000'000), 2700);  // the fourth: the oldest goes
  EXPECT_GT(t.version(), v);
  // JA1AAA went although JA1EEE is lower in frequency: the cap goes by the time heard, 1200
  // against 2500, 2600 and 2700.
  EXPECT_EQ(calls(t, b7), (std::vector<std::string>{"JA1EEE@7000.0", "JA1CCC@7004.0", "JA1DDD@7005.0"}));
  EXPECT_EQ(t.prune(100000), 3u);
  EXPECT_EQ(t.size(), 0u);
}

}  // namespace
}  // namespace kob::testing

namespace kob::testing {
namespace {

// Ten spots on 7 MHz a kHz apart from 7000.0, JA1AAA to JA1AJA; JA1ACA (7002.0) marked a dupe.
struct tenspots {
  spottable t;
  // Pointers handed out by t, so the table has to stay alive and unchanged as long as they are
  // used.
  std::vector<const spotentry*> spots;
  tenspots() {
    // The index gives the letter, the frequency and the time heard, so index n in spots is also
    // the spot n kHz above 7000.0.
    for (int i = 0; i < 10; ++i) t.add(mk("JA1A" + std::string(1, static_cast<char>('A' + i)) + "A", 7'000'000 + i * 1000), i);
    spots = t.band(bandcode("7"));
  }
  static spotmark marks(const spotentry& e) { return e.s.call == "JA1ACA" ? spotmark::dupe : spotmark::none; }
};

TEST(bandmap_rows, the_pick_stays_in_view_and_the_radio_marks_its_nearest) {
  tenspots ten;
  const std::vector<const spotentry*>& spots = ten.spots;
  // The name does not mean that nothing is marked: this function marks JA1ACA as a dupe, which the
  // check of out[2] below relies on.
  auto none = tenspots::marks;
  struct row {
    const char* name;
    size_t pick;
    int64_t radio;
    size_t top, firstpick;  // the first spot shown and the pick after the draw
    int radiorow;           // -1: the radio's row is not in view
  } rows[] = {
      {"from the top", 0, 7'002'400, 0, 0, 2},
      {"a pick below the view scrolls it", 6, 7'000'000, 3, 6, -1},
      {"a pick past the end is the last", 99, 7'009'600, 6, 9, 3},
      {"the radio between two spots takes the nearer", 0, 7'001'600, 0, 0, 2},
      {"no radio", 0, 0, 0, 0, -1},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    bandmapview v;
    v.pick = r.pick;
    // The view goes in with the wanted pick and comes back corrected. With four rows, pick 6 moves
    // top to 3, so spots 3 to 6 show; pick 99 is held to the last index 9, and top becomes 6.
    std::vector<bandmaprow> out = bandmap_rows(spots, r.radio, 4, v, none);
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(v.top, r.top);
    EXPECT_EQ(v.pick, r.firstpick);
    // The pick is an index into all the spots while out holds only the visible ones, hence the
    // subtraction of top.
    EXPECT_TRUE(out[v.pick - v.top].picked);
    // The radio's row counts from the top of the view. 7002.4 is nearest to spot 2, and with top 0
    // that is row 2; with top 3 a radio at 7000.0 belongs to spot 0, which is out of view.
    int radiorow = -1;
    for (size_t i = 0; i < out.size(); ++i)
      if (out[i].radio) radiorow = static_cast<int>(i);
    EXPECT_EQ(radiorow, r.radiorow);
  }
  bandmapview v;
  std::vector<bandmaprow> out = bandmap_rows(spots, 0, 4, v, none);
  EXPECT_EQ(out[2].mark, spotmark::dupe);
  EXPECT_NE(out[2].text.find("7002.0 JA1ACA"), std::string::npos) << out[2].text;
  // No spots give no rows at all, not four blank ones.
  EXPECT_TRUE(bandmap_rows({}, 0, 4, v, none).empty());
}

// The compact map of the HAMLOG area: as many spots as its cells hold, round the radio.
TEST(bandmap_cells, the_part_round_the_radio_in_frequency_order) {
  tenspots ten;
  struct row {
    const char* name;
    size_t cells;
    int64_t radio;
    // The window starts half the cells below the radio's nearest spot and is held inside the list.
    // For 7005.1 and four cells that is 5 - 2 = 3, JA1ADA. For 7400.0 it would be 9 - 2 = 7, but
    // only 10 - 4 = 6 still fills the cells, so JA1AGA is first and the radio sits in cell 3.
    const char* first;  // the first spot's call
    size_t count;
    int radiocell;      // -1: no radio mark
  } rows[] = {
      {"without a radio from the lowest", 4, 0, "JA1AAA", 4, -1},
      {"the radio in the middle of the cells", 4, 7'005'100, "JA1ADA", 4, 2},
      {"the radio near the bottom of the band", 4, 7'000'200, "JA1AAA", 4, 0},
      {"the radio past the top of the band", 4, 7'400'000, "JA1AGA", 4, 3},
      {"all fit: the whole band", 12, 7'005'000, "JA1AAA", 10, 5},
      {"no cells", 0, 7'005'000, "", 0, -1},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    std::vector<bandmaprow> out = bandmap_cells(ten.spots, r.radio, r.cells, tenspots::marks);
    ASSERT_EQ(out.size(), r.count);
    if (r.count == 0) continue;
    EXPECT_NE(out[0].text.find(r.first), std::string::npos) << out[0].text;
    int radiocell = -1;
    for (size_t i = 0; i < out.size(); ++i) {
      if (out[i].radio) radiocell = static_cast<int>(i);
      // The cells stand side by side, so each must be equally wide whether or not it carries the
      // radio's arrow or a mark.
      EXPECT_EQ(static_cast<int>(out[i].text.size()), bandcell_width) << out[i].text;
    }
    EXPECT_EQ(radiocell, r.radiocell);
  }
  std::vector<bandmaprow> out = bandmap_cells(ten.spots, 7'002'000, 3, tenspots::marks);
  // The arrow with its three blanks takes the place of the five blanks of a plain cell, so it
  // counts as two columns. The mark at the end fills four.
  EXPECT_EQ(out[1].text, "→   7002.0 JA1ACA    重複");
  EXPECT_EQ(out[1].mark, spotmark::dupe);
  EXPECT_EQ(out[0].text, "     7001.0 JA1ABA        ");
  EXPECT_TRUE(bandmap_cells({}, 0, 4, tenspots::marks).empty());
}

// An own entry is said where no mark stands; a long call is cut to the cell's width.
TEST(bandmap_cells, own_entries_and_long_calls) {
  spottable t;
  t.add(mk("JA1ABC/QRP", 7'001'000), 0);
  // The last argument makes this an own entry. JA3XYZ is one too, but its newmult mark takes the
  // only mark field, so "自分" shows for JA2XYZ alone.
  t.add(mk("JA2XYZ", 7'002'000), 0, true);
  t.add(mk("JA3XYZ", 7'003'000), 0, true);
  std::vector<const spotentry*> spots = t.band(bandcode("7"));
  auto marks = [](const spotentry& e) { return e.s.call == "JA3XYZ" ? spotmark::newmult : spotmark::none; };
  std::vector<bandmaprow> out = bandmap_cells(spots, 0, 3, marks);
  ASSERT_EQ(out.size(), 3u);
  // The call field is ten columns, of which a call may fill nine: JA1ABC/QRP loses its P and a
  // blank stays before the mark.
  EXPECT_EQ(out[0].text, "     7001.0 JA1ABC/QR     ");
  EXPECT_EQ(out[1].text, "     7002.0 JA2XYZ    自分");
  EXPECT_EQ(out[2].text, "     7003.0 JA3XYZ    ﾏﾙﾁ ");
}

}  // namespace
}  // namespace kob::testing
