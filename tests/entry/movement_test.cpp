// The entry loop's movement: auto-leaving fields, RETURN with KBJ=, arrows, function keys, RST widths.
#include <gtest/gtest.h>

#include "entryfixture.h"
#include "logstore/bandtab.h"

namespace kob {
namespace {

using namespace testing;

TEST(entry_movement, keys_lead_to_their_fields) {
  struct row {
    const char* name;
    const char* cfg;
    int start;
    std::vector<std::string> keys;
    int field;
    int cursorcol;  // 0-based column of the cursor while the next field waits; -1 not looked at
  };
  const row rows[] = {
      {"six characters in the call field go on to the portable field", "", f_call, {"JA1ABC"}, f_portable,
       field_x(f_portable)},
      {"RETURN in the portable field goes to the received number", "", f_portable, {keys::ret}, f_rcvdno, -1},
      {"KBJ=R: RETURN in the portable field goes to the RST received", "KBJ=R\r\n", f_portable, {keys::ret},
       f_myrst, -1},
      {"KBJ=U: RETURN in the RST sent goes to the number sent", "KBJ=U\r\n", f_hisrst, {keys::ret}, f_sentno, -1},
      {"KBJ=U: RETURN in the year goes to the RST sent", "KBJ=U\r\n", f_year, {keys::ret}, f_hisrst, -1},
      {"KBJ=U: RETURN in the number sent goes to the RST received", "KBJ=U\r\n", f_sentno, {keys::ret}, f_myrst,
       -1},
      {"KBJ=R: RETURN in the number sent goes to the RST received", "KBJ=R\r\n", f_sentno, {keys::ret}, f_myrst,
       -1},
      {"KBJ=T: RETURN in the hour goes to the number sent", "KBJ=T\r\n", f_hour, {keys::ret}, f_sentno, -1},
      {"KBJ=T: RETURN in the RST sent keeps its own way", "KBJ=T\r\n", f_hisrst, {keys::ret}, f_rcvdno, -1},
      {"KBJ=X changes nothing", "KBJ=X\r\n", f_hour, {keys::ret}, f_rcvdno, -1},
      {"up from the call field goes to the CSD", "", f_call, {keys::up}, f_csd, -1},
      {"right at the CSD's last position goes round to the call", "", f_csd, {keys::right}, f_call, -1},
      {"left at the portable's first column goes to the call, after its text", "", f_call,
       {"JA1" + keys::ret, keys::left}, f_call, field_x(f_call) + 3},
      {"down from the name goes to the QTH", "", f_name, {keys::down}, f_qth, -1},
      {"ESC stays", "", f_mode, {keys::esc}, f_mode, -1},
      {"F5 goes to the frequency", "", f_call, {keys::fn(5)}, f_freq, -1},
      {"F10 goes to the CSD", "", f_name, {keys::fn(10)}, f_csd, -1},
  };
  for (const row& rw : rows) {
    SCOPED_TRACE(rw.name);
    entryworld w;
    w.configure(rw.cfg);
    w.k.entry.slot[kobctx::defaults_page].field = static_cast<int16_t>(rw.start);
    for (const std::string& s : rw.keys) w.steps.push_back({s});
    int field = -1, col = -1;
    w.steps.push_back({"", 0, [&] {
                         field = w.current_field();
                         col = w.tm.m.scr.cursor.col;
                       }});
    w.run();
    EXPECT_EQ(field, rw.field);
    if (rw.cursorcol >= 0) {
      EXPECT_EQ(col, rw.cursorcol);
    }
  }
}

TEST_F(entryfixture, the_day_field_stops_at_its_end) {
  configure();
  k.entry.slot[kobctx::defaults_page].field = f_day;
  int field = -1;
  steps.push_back({"123"});
  steps.push_back({"", 0, [&] { field = current_field(); }});
  run();
  EXPECT_EQ(field, f_day);
  EXPECT_EQ(text(0, f_day), "13");
}

TEST(entry_movement, the_rst_takes_three_characters_only_in_cw) {
  struct row {
    const char* mode;
    int field;  // where the loop waits after "57": phone modes leave the RST after two characters
    const char* stored;  // in CW the tone was set to 9 before the edit
  } rows[] = {{"SSB", f_sentno, "57 "}, {"CW", f_hisrst, "579"}};
  for (const row& rw : rows) {
    SCOPED_TRACE(rw.mode);
    entryworld w;
    w.configure(std::string("MOD=") + rw.mode + "\r\nHIR=\r\n");
    w.k.entry.slot[kobctx::defaults_page].field = f_hisrst;
    int field = -1;
    w.steps.push_back({"57"});
    w.steps.push_back({"", 0, [&] { field = w.current_field(); }});
    w.run();
    EXPECT_EQ(field, rw.field);
    EXPECT_EQ(w.text(0, f_hisrst), rw.stored);
  }
}

TEST_F(entryfixture, the_tones_follow_the_mode) {
  configure("MOD=CW\r\nHIR=599\r\nMYR=59\r\n");
  std::string cw_sent, cw_rcvd;
  steps.push_back({keys::fn(6), 0, [&] {
                     cw_sent = text(0, f_hisrst);
                     cw_rcvd = text(0, f_myrst);
                   }});
  steps.push_back({"SSB" + keys::esc});
  steps.push_back({"", 0, [&] {}});
  run();
  EXPECT_EQ(cw_sent, "599");
  EXPECT_EQ(cw_rcvd, "599");
  EXPECT_EQ(text(0, f_hisrst), "59 ");
  EXPECT_EQ(text(0, f_myrst), "59 ");
}

TEST_F(entryfixture, f5_moves_first_and_steps_the_band_the_second_time) {
  configure("FRQ=7\r\n");
  logrec once = page(kobctx::defaults_page);
  freq_next(once);
  std::string first;
  steps.push_back({keys::fn(5)});
  steps.push_back({keys::fn(5), 0, [&] { first = text(0, f_freq); }});
  steps.push_back({"", 0, [&] {}});
  run();
  EXPECT_EQ(first, "7   ");
  EXPECT_EQ(text(0, f_freq), std::string(once.get(f_freq)));
  EXPECT_NE(text(0, f_freq), "7   ");
}

}  // namespace
}  // namespace kob
