// F11: the defaults screen, the timer and interval rules, HELP on the same item, the palette screen.
#include "entry/defaults.h"

#include <gtest/gtest.h>

#include "entryfixture.h"

namespace kob {
namespace {

using namespace testing;

TEST(entry_defaults, the_interval_takes_5_to_999_seconds_and_anything_else_is_none) {
  struct row {
    const char* text;
    int want;
  } rows[] = {{"003", 0}, {"004", 0}, {"005", 5}, {"600", 600}, {"999", 999}, {"000", 0}, {"   ", 0}, {"x12", 0}};
  for (const row& rw : rows) {
    SCOPED_TRACE(rw.text);
    EXPECT_EQ(defaults_interval(rw.text), rw.want);
  }
}

TEST(entry_defaults, the_alarm_is_shown_and_read_as_packed_digits) {
  struct row {
    uint8_t value;
    const char* shown;
  } rows[] = {{0x12, "12"}, {0x99, "99"}, {0x05, "05"}, {0x00, "00"}};
  for (const row& rw : rows) {
    SCOPED_TRACE(rw.shown);
    EXPECT_EQ(bcd_text(rw.value), rw.shown);
    EXPECT_EQ(bcd_from_text(rw.shown, 0x42), rw.value);
  }
  EXPECT_EQ(bcd_from_text("  ", 0x42), 0x42);
}

const std::string f11 = keys::fn(11);
const std::string down = keys::down;
std::string downs(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += down;
  return s;
}

TEST(entry_defaults, a_new_frequency_fills_every_blank_page_and_a_page_with_a_call_keeps_its_own) {
  entryworld w;
  w.configure("FRQ=7\r\n");
  w.steps = {{keys::rolldown}, {"JA1ABC"}, {keys::rollup}, {f11}, {downs(3) + "14  " + keys::fn(1)}};
  w.run();
  EXPECT_EQ(w.text(kobctx::defaults_page, f_freq), "14  ");
  EXPECT_EQ(w.text(0, f_freq), "14  ");
  EXPECT_EQ(w.text(5, f_freq), "14  ");
  EXPECT_EQ(w.text(1, f_freq).substr(0, 1), "7");
  EXPECT_EQ(w.text(1, f_call), "JA1ABC");
}

TEST(entry_defaults, esc_puts_every_value_back) {
  entryworld w;
  w.configure("FRQ=7\r\n");
  w.steps = {{f11}, {downs(3) + "14  " + down + "SSB" + keys::esc}};
  w.run();
  EXPECT_EQ(w.text(kobctx::defaults_page, f_freq).substr(0, 1), "7");
  EXPECT_EQ(w.k.frame.alarm_hour, 0x99);
}

TEST(entry_defaults, help_returns_to_the_same_item) {
  entryworld w;
  w.configure("FRQ=7\r\n");
  w.steps = {{f11}, {downs(3) + keys::help}, {"21  " + keys::fn(1)}};
  w.run();
  EXPECT_EQ(w.text(kobctx::defaults_page, f_freq), "21  ");
}

TEST(entry_defaults, with_cw_the_timer_interval_and_memories_are_set) {
  struct row {
    const char* interval;
    int want;
  } rows[] = {{"003", 0}, {"600", 600}, {"999", 999}};
  for (const row& rw : rows) {
    SCOPED_TRACE(rw.interval);
    entryworld w;
    w.configure("RSX=0\r\nUZP=22\r\n");
    // Items 8 and 9 are the alarm, 10 the interval, 11 memory 1.
    w.steps = {{f11}, {downs(7) + "21" + down + "30" + down + rw.interval + down + "CQ TEST" + keys::fn(1)}};
    w.run();
    EXPECT_EQ(w.k.frame.alarm_hour, 0x21);
    EXPECT_EQ(w.k.frame.alarm_minute, 0x30);
    EXPECT_EQ(w.k.cfg.rsa, rw.want);
    EXPECT_EQ(w.k.cfg.rmem[0].substr(0, 7), "CQ TEST");
  }
}

TEST(entry_defaults, new_memory_labels_reach_the_cw_key_line) {
  entryworld w;
  w.configure("RSX=0\r\nUZP=22\r\nR01=CQ|CQ TEST\r\n");
  w.steps = {{f11}, {downs(10) + "QRL|QRL?" + keys::fn(1)}};
  w.run();
  EXPECT_EQ(w.k.cw.keylabels.substr(0, 7), "1   QRL") << w.k.cw.keylabels;
}

TEST(entry_defaults, without_cw_the_form_ends_after_the_timer) {
  entryworld w;
  w.configure();
  bool looked = false;
  w.steps = {{f11}, {"", 0, [&] {
                       looked = true;
                       EXPECT_EQ(w.tm.rows(0, 24).find("Rpt.[RSA=]"), std::string::npos);
                       EXPECT_EQ(w.tm.rows(0, 24).find("R01="), std::string::npos);
                       EXPECT_NE(w.tm.rows(0, 24).find("Timer set"), std::string::npos);
                     }},
             {keys::esc}};
  w.run();
  EXPECT_TRUE(looked);
}

TEST(entry_defaults, shift_home_opens_the_palette_which_loads_each_value_at_once) {
  entryworld w;
  w.configure("PAS=1\r\n");
  const std::string shifthome = "\x1c" "X";
  w.steps = {{f11}, {shifthome}, {"F00" + down + "0F0" + keys::fn(1)}};
  w.run();
  EXPECT_EQ(w.k.cfg.pal[0], 0xF00);
  EXPECT_EQ(w.k.cfg.pal[1], 0x0F0);
  EXPECT_EQ(w.k.m.gr.palette(0), 0xF00);
  EXPECT_EQ(w.k.m.gr.palette(1), 0x0F0);
}

}  // namespace
}  // namespace kob
