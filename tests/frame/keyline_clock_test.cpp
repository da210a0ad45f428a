// The key line, the clock line with its alarm, and the Morse jingle, in virtual time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>
#include <functional>

#include "frame/fkeyline.h"
#include "frame/idle.h"
#include "frame/mousehook.h"
#include "term/morse.h"
#include "frame/screenframe.h"
#include "support/exits.h"
#include "support/text.h"
#include "term/keyin.h"

namespace kob {
namespace {

// Work given to the idle service, each part optional.
struct idlecalls : idlework {
  std::function<void()> second, minute, pass;
  void each_second() override { if (second) second(); }
  void each_minute() override { if (minute) minute(); }
  void each_pass() override { if (pass) pass(); }
};

struct framefixture : ::testing::Test {
  testing::testkob t;
  kobctx& k = t.k;
  void SetUp() override {
    k.frame.clockrow = 1;
    k.frame.keylinerow = 25;
  }
  // Runs the idle service as the key waits would, until virtual time reaches ms.
  void idle_until(uint64_t ms) {
    while (t.tm.clk.monotonic_ms() < ms) {
      idle_service(k);
      t.tm.clk.advance_ms(10);
    }
  }
};

TEST_F(framefixture, every_label_line_is_80_columns_with_its_own_mark) {
  for (int set = 0; set < fkey_sets; ++set) {
    for (bool shift : {false, true}) {
      SCOPED_TRACE(testing::show(fkey_current(k, shift)));
      k.frame.keyset = static_cast<int16_t>(set);
      std::string line = fkey_current(k, shift);
      EXPECT_EQ(line.size(), 80u);
    }
  }
  k.frame.keyset = 0;
  EXPECT_EQ(fkey_current(k, false).substr(39, 2), "11");
  EXPECT_EQ(fkey_current(k, true).substr(39, 2), "aa");
  k.frame.cwinput = 1;
  EXPECT_EQ(fkey_current(k, false).substr(39, 2), "ZZ");
  k.frame.keyset = 4;
  EXPECT_EQ(fkey_current(k, false).substr(39, 2), "55");
}

TEST_F(framefixture, each_label_is_a_key_cap_and_the_mark_is_not_shown) {
  fkey_set(k, 0);
  const int row = 24;
  std::string caps;  // R reverse, . plain, _ not shown
  for (int c = 0; c < screen_cols; ++c) {
    uint8_t a = t.tm.attr(c, row);
    caps += !(a & attrbit::visible) ? '_' : (a & attrbit::reverse) ? 'R' : '.';
  }
  EXPECT_EQ(caps, "RRRRRRR.RRRRRRR.RRRRRRR.RRRRRRR.RRRRRRR__RRRRRRR.RRRRRRR.RRRRRRR.RRRRRRR.RRRRRRR");
  // The short hint letters stand inside their caps; the mark is still in the cells.
  EXPECT_EQ(t.tm.m.scr.at(6, row).code, 'j');
  EXPECT_EQ(t.tm.m.scr.at(38, row).code, 'j');
  EXPECT_EQ(t.tm.m.scr.at(fkey_markcol, row).code, '1');
  EXPECT_EQ(t.tm.m.scr.at(fkey_markcol + 1, row).code, '1');
}

TEST_F(framefixture, a_set_outside_the_table_selects_set_zero) {
  fkey_set(k, 7);
  EXPECT_EQ(k.frame.keyset, 0);
  EXPECT_EQ(t.tm.row(24).substr(0, 8), "1Call j ");
}

TEST_F(framefixture, holding_shift_switches_the_key_line_without_a_key) {
  fkey_set(k, 0);
  idle_service(k);
  EXPECT_EQ(t.tm.row(24).substr(0, 7), "1Call j");
  t.tm.keys.set_shift(shiftbit::shift);
  idle_service(k);
  EXPECT_EQ(t.tm.row(24).substr(0, 7), "1Def. s");
  EXPECT_EQ(t.tm.m.scr.at(39, 24).code, 'a');
  EXPECT_EQ(t.tm.m.scr.at(40, 24).code, 'a');
  t.tm.keys.set_shift(0);
  idle_service(k);
  EXPECT_EQ(t.tm.row(24).substr(0, 7), "1Call j");
}

TEST_F(framefixture, a_key_line_blanked_or_written_over_is_drawn_again_while_keys_are_awaited) {
  struct row {
    const char* name;
    std::function<void(kobctx&)> spoil;
  } rows[] = {
      {"the full-screen layout moves the line to row 25",
       [](kobctx& k) { layout_switch(k, 1); }},
      {"back to the entry layout on CMP=", [](kobctx& k) { layout_switch(k, 1), fkeyline(k), layout_switch(k, 0); }},
      {"a message over the mark", [](kobctx& k) { k.m.scr.put_double(39, k.frame.keylinerow - 1, 0x8140, attr_white); }},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    testing::testkob f;
    f.k.cfg.ttp = 1;
    f.k.cfg.cmp = 24;
    layout_switch(f.k, 0);
    fkey_set(f.k, 3);
    r.spoil(f.k);
    idle_service(f.k);
    EXPECT_EQ(f.tm.row(f.k.frame.keylinerow - 1),
              "1 set   2 set   3 set   4 set   5 set  446 set   7 set   8 set   9 set   0 set  ");
  }
}

TEST_F(framefixture, the_clock_line_shows_each_second) {
  idle_service(k);  // 2026-12-20 12:00:00
  EXPECT_EQ(t.tm.row(0).substr(4, 19), " 26/12/20 12:00:00 ");
  idle_until(1010);
  EXPECT_EQ(t.tm.row(0).substr(4, 19), " 26/12/20 12:00:01 ");
}

TEST(layout_switch, the_first_layout_has_no_clock_row_to_blank) {
  // A fresh run knows no clock row yet: only the rows of the new layout are touched.
  testing::testkob t;
  for (int r = 0; r < screen_rows; ++r) t.tm.m.scr.put_single(10, r, 'x', attr_white);
  t.k.cfg.ttp = 3;
  t.k.cfg.cmp = 24;
  layout_switch(t.k, 0);
  EXPECT_EQ(t.k.frame.clockrow, 3);
  EXPECT_EQ(t.k.frame.keylinerow, 24);
  for (int r = 0; r < screen_rows; ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(t.tm.m.scr.at(10, r).code, r == 24 ? ' ' : 'x');  // the old key line, row 25
  }
  clock_draw(t.k, calendar{2026, 12, 20, 12, 0, 0});
  EXPECT_EQ(t.tm.row(2).substr(4, 19), " 26/12/20 12:00:00 ");
}

TEST_F(framefixture, the_alarm_beeps_once_a_second_for_its_whole_minute) {
  k.frame.alarm_hour = 0x12;
  k.frame.alarm_minute = 0x05;
  idle_until(5 * 60 * 1000 - 1);  // up to 12:04:59.99
  EXPECT_EQ(t.tm.bz.beeps(), 0);
  idle_until(6 * 60 * 1000 + 30 * 1000);  // through 12:06:30
  // beep (2) each second from 12:05:00 to 12:05:59.
  EXPECT_EQ(t.tm.bz.beeps(), 2 * 60);
  for (auto& [ms, on] : t.tm.bz.changes) {
    EXPECT_GE(ms, 5u * 60 * 1000);
    EXPECT_LT(ms, 6u * 60 * 1000);
  }
}

TEST_F(framefixture, work_that_polls_keys_does_not_run_the_idle_service_again) {
  // The serial receive poll and the CW count may poll the keyboard, which runs the idle hook.
  k.t.hooks.idle = [this] { idle_service(k); };
  int depth = 0, deepest = 0, passes = 0;
  auto work = [&] {
    ++passes;
    deepest = std::max(deepest, ++depth);
    if (passes < 1000) pollkey(k.t);
    --depth;
  };
  idlecalls calls;
  calls.pass = work;
  calls.second = work;
  k.frame.work = &calls;
  idle_until(2000);
  EXPECT_EQ(deepest, 1);
  EXPECT_FALSE(k.frame.inidle);
  EXPECT_EQ(t.tm.row(0).substr(4, 19), " 26/12/20 12:00:01 ");
}

TEST_F(framefixture, the_alarm_stays_silent_without_key_waits) {
  k.frame.alarm_hour = 0x12;
  k.frame.alarm_minute = 0x00;
  t.tm.clk.advance_ms(61 * 1000);  // a long operation: no idle service runs
  idle_service(k);
  EXPECT_EQ(t.tm.bz.beeps(), 0);
}

// Two minutes of an entry field waiting for a key, as the line editor waits: the hooks run once
// a second, each run sees the next second on the clock line, the alarm minute beeps each
// second, and SHIFT switches the key line when it is pressed, not at the next second.
TEST_F(framefixture, a_waiting_field_wakes_once_a_second_and_at_once_for_shift_and_keys) {
  t.tm.clk.advance_ms((4 * 60 + 30) * 1000);  // 12:04:30
  k.frame.alarm_hour = 0x12;
  k.frame.alarm_minute = 0x05;
  fkey_set(k, 0);
  struct pass {
    uint64_t ms;
    std::string clock, keyline;
  };
  std::vector<pass> passes;
  std::vector<uint64_t> minutes;
  idlecalls calls;
  calls.minute = [&] { minutes.push_back(t.tm.clk.monotonic_ms()); };
  k.frame.work = &calls;
  k.t.hooks.edit = [&] {
    int r = mouse_hook(k);
    passes.push_back({t.tm.clk.monotonic_ms(), t.tm.row(0).substr(4, 19), t.tm.row(24).substr(0, 7)});
    return r;
  };
  const uint64_t start = t.tm.clk.monotonic_ms();
  t.tm.keys.shift_at(start + 60 * 1000 + 300, shiftbit::shift);
  t.tm.keys.shift_at(start + 60 * 1000 + 700, 0);
  t.tm.keys.push_at(start + 120 * 1000 + 500, "a");
  EXPECT_EQ(editkey(k.t), 'a');

  // One pass at the start, one on each of 120 seconds, two for SHIFT down and up.
  ASSERT_EQ(passes.size(), 1u + 120 + 2);
  int second = 30;
  for (const pass& p : passes) {
    SCOPED_TRACE(p.ms);
    bool shift_pass = p.ms % 1000 == 300 || p.ms % 1000 == 700;
    if (!shift_pass && p.ms != start) {
      EXPECT_LT(p.ms % 1000, 200u) << "a second's pass comes at the second (after its beeps)";
      ++second;
    }
    char want[16];
    std::snprintf(want, sizeof want, "%02d:%02d ", 4 + second / 60, second % 60);
    EXPECT_EQ(p.clock.substr(13), want);
    EXPECT_EQ(p.keyline, p.ms % 1000 == 300 ? "1Def. s" : "1Call j");
  }
  EXPECT_EQ(t.tm.bz.beeps(), 2 * 60) << "beep (2) each second from 12:05:00 to 12:05:59";
  ASSERT_EQ(minutes.size(), 3u) << "the first pass, 12:05 and 12:06";
  EXPECT_EQ(minutes[0], start);
  EXPECT_LT(minutes[1] - 5 * 60 * 1000, 200u) << "the minute's work runs at its first second";
  EXPECT_LT(minutes[2] - 6 * 60 * 1000, 200u);
  EXPECT_LE(t.tm.keys.waits.size(), passes.size());
}

TEST(morse, the_program_name_plays_in_units_of_three_frames) {
  testing::testmachine t;
  morse_play(t.m, 3, "_._");
  // dah 3u, gap 1u, dit 1u, gap 1u, dah 3u, gap 1u = 10 units of 3 frames.
  EXPECT_EQ(t.clk.frames_waited(), 30u);
  EXPECT_EQ(t.bz.beeps(), 3);
  t.bz.changes.clear();
  morse_play(t.m, 3, " x");
  EXPECT_EQ(t.clk.frames_waited(), 30u + 3 * (3 + 1) + 3 * 1);
  EXPECT_EQ(t.bz.beeps(), 0);
}

}  // namespace
}  // namespace kob
