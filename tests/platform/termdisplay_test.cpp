// The display on a real terminal (a pty with libvterm at the far end): frames at a limited
// rate, a notice while the terminal is too small, a full redraw after a resize; the bell.
#include <gtest/gtest.h>

#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/realdevices.h"
#include "platform/termdisplay.h"
#include "platform/testing/fakes.h"
#include "support/ptyterm.h"
#include "support/text.h"

namespace kob {
namespace {

using testing::ptyterm;

struct rig {
  ptyterm pt;
  tty t{pt.slave, pt.slave};
  testing::virtualclock clk;
  termdisplay disp{t, clk, renderopts{}};
  textscreen scr;
  graphics gr;

  rig() {
    t.start();
    disp.attach(scr, gr);
    scr.cursor.shown = false;
  }
  ~rig() { t.stop(); }
  std::string row(int r) {
    pt.settle();
    return pt.with([r](auto& vt) { return vt.row(r); });
  }
  void put(int col, int row, std::string_view s) {
    for (char c : s) scr.put_single(col++, row, static_cast<uint8_t>(c), attr_white);
  }
};

TEST(termdisplay, frames_reach_the_terminal_at_a_limited_rate) {
  rig r;
  r.put(0, 0, "first");
  r.disp.refresh();
  EXPECT_EQ(r.row(0).substr(0, 5), "first");
  EXPECT_EQ(r.disp.frames(), 1u);

  EXPECT_EQ(r.disp.due(), no_due) << "nothing held back";

  r.put(0, 0, "again");
  r.clk.advance_ms(5);
  r.disp.refresh();
  EXPECT_EQ(r.disp.frames(), 1u) << "too soon after the last frame";
  EXPECT_EQ(r.disp.due(), termdisplay::min_interval_ms) << "the held-back frame has its own time";
  r.clk.advance_ms(termdisplay::min_interval_ms);
  r.disp.refresh();
  EXPECT_EQ(r.disp.frames(), 2u) << "the waiting change goes out with the next call";
  EXPECT_EQ(r.disp.due(), no_due);
  EXPECT_EQ(r.row(0).substr(0, 5), "again");

  uint64_t bytes = r.disp.bytes();
  r.clk.advance_ms(1000);
  r.disp.refresh();
  EXPECT_EQ(r.disp.bytes(), bytes) << "nothing changed, nothing sent";

  r.put(0, 1, "x");
  r.disp.flush();
  EXPECT_EQ(r.disp.frames(), 3u) << "flush does not wait for the rate";
}

TEST(termdisplay, a_small_terminal_shows_a_notice_until_enlarged) {
  rig r;
  r.put(0, 3, "entry screen");
  r.disp.refresh();
  r.pt.resize(60, 20);
  raise(SIGWINCH);
  r.clk.advance_ms(1);
  r.disp.refresh();
  const std::string notice = testing::utf(u8"端末を 80x25 以上に広げてください (60x20)");
  EXPECT_EQ(r.row(0), notice + std::string(80 - 41, ' '));
  EXPECT_EQ(r.row(3), std::string(80, ' '));

  r.put(0, 4, "meanwhile");
  r.clk.advance_ms(100);
  r.disp.refresh();  // still small: the notice stays
  EXPECT_EQ(r.row(4), std::string(80, ' '));

  r.pt.resize(100, 30);
  raise(SIGWINCH);
  r.disp.refresh();  // forced, however soon
  EXPECT_EQ(r.row(3).substr(0, 12), "entry screen");
  EXPECT_EQ(r.row(4).substr(0, 9), "meanwhile");
}

TEST(termdisplay, notice_fits_the_width) {
  const struct {
    termsize size;
    const char8_t* text;
  } cases[] = {
      {{79, 25}, u8"端末を 80x25 以上に広げてください (79x25)"},
      {{40, 10}, u8"KOB needs 80x25 (40x10)"},
      {{10, 5}, u8"80x25"},
      {{3, 5}, u8"80x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size.cols);
    EXPECT_EQ(small_notice(c.size), testing::utf(c.text));
  }
}

TEST(termdisplay, colour_depth_from_colorterm) {
  const struct {
    const char* value;  // nullptr: unset
    bool truecolor;
  } cases[] = {{"truecolor", true}, {"24bit", true}, {"yes", false}, {nullptr, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value ? c.value : "unset");
    testing::mapenv env;
    if (c.value) env.vars["COLORTERM"] = c.value;
    EXPECT_EQ(term_renderopts(env, 2).truecolor, c.truecolor);
    EXPECT_EQ(term_renderopts(env, 2).ambiguous, 2);
  }
  const struct {
    const char* term;
    int colours;
  } terms[] = {{"linux", 16}, {"xterm-256color", 256}, {"xterm-16color", 16}, {"ansi", 8}, {"dumb", 8}};
  for (const auto& t : terms) {
    SCOPED_TRACE(t.term);
    testing::mapenv env;
    env.vars["TERM"] = t.term;
    EXPECT_EQ(term_renderopts(env, 1).colours, t.colours);
  }
}

// Erasing in the pen's colours is taken only from terminals known to: a wrong guess would
// leave blanks in the terminal's own colours.
TEST(termdisplay, erasing_in_the_pen_colour_from_the_environment) {
  const struct {
    const char* term;
    const char* tmux;  // nullptr: unset
    const char* sty;
    bool bce;
  } rows[] = {
      {"xterm-256color", nullptr, nullptr, true},   {"linux", nullptr, nullptr, true},
      {"tmux-256color", nullptr, nullptr, true},    {"screen-256color", "/tmp/tmux-0/default,1,0", nullptr, true},
      {"screen", nullptr, "1234.pts-0.host", false}, {"screen-256color", nullptr, nullptr, false},
      {"xterm", nullptr, "1234.pts-0.host", false}, {"screen", "/tmp/tmux-0/default,1,0", "1.pts", true},
      {"vt100", nullptr, nullptr, false},           {"dumb", nullptr, nullptr, false},
      {"st-256color", nullptr, nullptr, false},     {"", nullptr, nullptr, false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(::testing::Message() << r.term << (r.tmux ? " in tmux" : "") << (r.sty ? " in screen" : ""));
    testing::mapenv env;
    env.vars["TERM"] = r.term;
    if (r.tmux) env.vars["TMUX"] = r.tmux;
    if (r.sty) env.vars["STY"] = r.sty;
    EXPECT_EQ(term_renderopts(env, 1).bce, r.bce);
  }
}

TEST(termdisplay, the_buzzer_rings_the_terminal_bell) {
  rig r;
  bellbuzzer bz(r.t);
  bz.on();
  bz.off();
  bz.on();
  r.pt.settle();
  EXPECT_EQ(r.pt.with([](auto& vt) { return vt.bells; }), 2);
}

std::string shown(const calendar& c) {
  char b[40];
  std::snprintf(b, sizeof b, "%04d-%02d-%02d %02d:%02d:%02d w%d", c.year, c.month, c.day, c.hour, c.minute,
                c.second, c.weekday);
  return b;
}

TEST(realdevices, japan_time_of_a_moment) {
  struct row {
    std::time_t utc;
    const char* jst;
  };
  const row rows[] = {
      {1798696800, "2026-12-31 15:00:00 w4"},  // 2026-12-31 06:00 UTC
      {1798729200, "2027-01-01 00:00:00 w5"},  // 15:00 UTC: the new year in Japan
      {1782864000, "2026-07-01 09:00:00 w3"},  // no summer time in July
  };
  for (const row& rw : rows) {
    SCOPED_TRACE(rw.jst);
    EXPECT_EQ(shown(calendar_jst(rw.utc)), rw.jst);
  }
}

TEST(realdevices, the_clock_keeps_japan_time_whatever_the_machine_zone) {
  const char* before = std::getenv("TZ");
  std::string saved = before ? before : "";
  for (const char* tz : {"UTC", "America/New_York", "Asia/Tokyo", "Europe/Berlin"}) {
    SCOPED_TRACE(tz);
    ::setenv("TZ", tz, 1);
    ::tzset();
    testing::mapenv env;
    realclock clk(env);
    std::time_t t0 = std::time(nullptr);
    std::string now = shown(clk.now());
    std::time_t t1 = std::time(nullptr);
    // time() reads a coarser clock than the one the clock shows and may lag it by a tick, so
    // across a second's change the clock may already show the next one.
    EXPECT_TRUE(now == shown(calendar_jst(t0)) || now == shown(calendar_jst(t1)) ||
                now == shown(calendar_jst(t1 + 1)))
        << now;
  }
  // KOB_TZ names another zone: UTC.
  testing::mapenv utc;
  utc.vars["KOB_TZ"] = "UTC";
  realclock clk(utc);
  std::time_t t0 = std::time(nullptr);
  std::string now = shown(clk.now());
  std::time_t t1 = std::time(nullptr);
  EXPECT_TRUE(now == shown(calendar_jst(t0 - jst_offset_s)) ||
              now == shown(calendar_jst(t1 - jst_offset_s)) ||
              now == shown(calendar_jst(t1 + 1 - jst_offset_s)))
      << now;
  if (before) ::setenv("TZ", saved.c_str(), 1);
  else ::unsetenv("TZ");
  ::tzset();
}

TEST(realdevices, clock_and_environment) {
  testing::mapenv noenv;
  realclock clk(noenv);
  int waits = 0;
  clk.on_wait = [&] { ++waits; };
  calendar c = clk.now();
  EXPECT_GE(c.year, 2024);
  EXPECT_TRUE(c.month >= 1 && c.month <= 12);
  uint64_t before = clk.monotonic_ms();
  clk.frame_wait(2);
  clk.sleep_ms(1);
  EXPECT_GE(clk.monotonic_ms(), before + 1);
  EXPECT_EQ(waits, 2) << "the display gets its turn before each wait";

  // A sleep to the next second's time ends with the calendar on that second.
  int second = clk.now().second;
  uint64_t next = clk.next_second_ms();
  EXPECT_LE(next, clk.monotonic_ms() + 1002);
  clk.sleep_ms(static_cast<int>(next - clk.monotonic_ms()));
  EXPECT_NE(clk.now().second, second);

  setenv("KOB_TEST_VALUE", "abc", 1);
  sysenv env;
  EXPECT_EQ(env.get("KOB_TEST_VALUE"), "abc");
  unsetenv("KOB_TEST_VALUE");
  EXPECT_EQ(env.get("KOB_TEST_VALUE"), std::nullopt);
}

}  // namespace
}  // namespace kob
