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

// The defaults and palette screens fed the bytes terminals send, through the key decoder.
namespace kob {
namespace {

using namespace testing;

TEST(entry_defaults_terminal, f11_opens_the_form_arrows_move_and_f1_or_esc_end_it) {
  struct row {
    const char* name;
    std::string f11, down, end;
    const char* freq;  // the defaults' frequency afterwards
  } rows[] = {
      {"xterm F11, F1 keeps", "\e[23~", "\e[B", "\eOP", "14  "},
      {"SHIFT+F1 is F11, application ↓", "\e[1;2P", "\eOB", "\eOP", "14  "},
      {"Linux console F1", "\e[23~", "\e[B", "\e[[A", "14  "},
      {"rxvt F1", "\e[23~", "\e[B", "\e[11~", "14  "},
      {"ESC puts the value back", "\e[23~", "\e[B", "\e", "7   "},
      {"kitty's ESC puts it back", "\e[23~", "\e[B", "\e[27u", "7   "},
  };
  for (const row& rw : rows) {
    SCOPED_TRACE(rw.name);
    entryworld w;
    w.configure("FRQ=7\r\n");
    std::string screen;
    w.steps = {typed(rw.f11), typed(rw.down), typed(rw.down), typed(rw.down), typed(""),
               typed("14  ", [&] { screen = w.tm.rows(0, 24);}), typed(rw.end)};
    w.run();
    EXPECT_NE(screen.find(utf(u8"デ フ ォ ル ト デ ー タ の 設 定")), std::string::npos);
    EXPECT_NE(screen.find("Freqency  [FRQ=]:"), std::string::npos);
    EXPECT_NE(screen.find(utf(u8"漢字  半角  英数  数字")), std::string::npos);
    EXPECT_EQ(w.text(kobctx::defaults_page, f_freq), rw.freq);
    EXPECT_EQ(w.text(0, f_freq), rw.freq) << "the blank page follows the defaults";
    // Back on the entry form.
    EXPECT_NE(w.tm.row(w.k.cfg.nop - 1).find(utf(u8"【ＱＳＯデータ入力】")), std::string::npos);
  }
}

TEST(entry_defaults_terminal, end_is_help_and_comes_back_to_the_same_item) {
  for (std::string end : {"\e[4~", "\e[F", "\eOF", "\e[8~"}) {
    SCOPED_TRACE(show(end));
    entryworld w;
    w.configure("FRQ=7\r\n");
    w.steps = {typed("\e[23~"), typed("\e[B\e[B\e[B"), typed(end), typed("21  \eOP")};
    w.run();
    EXPECT_EQ(w.text(kobctx::defaults_page, f_freq), "21  ");
  }
}

TEST(entry_defaults_terminal, shift_home_opens_the_palette_and_home_shows_the_colours_alone) {
  struct row {
    const char* name;
    std::string shifthome, home;
  } rows[] = {
      {"xterm", "\e[1;2H", "\e[H"},
      {"tmux", "\e[1;2H", "\e[1~"},
      {"kitty, keypad HOME", "\e[57423;2u", "\e[57423u"},
  };
  for (const row& rw : rows) {
    SCOPED_TRACE(rw.name);
    entryworld w;
    w.configure("PAS=1\r\n");
    std::string palette, alone, back;
    w.steps = {typed("\e[23~"),
               typed(rw.shifthome),
               typed(""),
               typed("F00\e[B0F0", [&] { palette = w.tm.rows(0, 24); }),
               typed(rw.home),
               typed(""),
               typed("x", [&] { alone = w.tm.rows(0, 24); }),
               typed(""),
               typed("\eOP", [&] { back = w.tm.rows(0, 24); })};
    w.run();
    EXPECT_NE(palette.find(utf(u8"パ レ ッ ト 色 の 変 更")), std::string::npos);
    EXPECT_NE(alone.find(utf(u8"何かキーを入力して下さい。")), std::string::npos);
    EXPECT_EQ(alone.find("[P00=]"), std::string::npos);
    EXPECT_NE(back.find("[P00=]"), std::string::npos) << "a key brings the palette back";
    EXPECT_EQ(w.k.cfg.pal[0], 0xF00);
    EXPECT_EQ(w.k.cfg.pal[1], 0x0F0);
    EXPECT_EQ(w.k.m.gr.palette(1), 0x0F0);
  }
}

}  // namespace
}  // namespace kob
