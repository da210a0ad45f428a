// The entry loop's commands: mouse codes on the entry screen and the screens behind the function keys.
#include <gtest/gtest.h>

#include "entry/logarea.h"
#include "entryfixture.h"
#include "term/helpbuilder.h"
#include "term/sjtext.h"
#include "logstore/bandtab.h"

namespace kob {
namespace {

using namespace testing;

const std::string key_home = "\x1c" "C";

// A probe that notes the current field and a field's text while the loop waits.
struct seen {
  int field = -1;
  std::string text;
};
step probe(entryworld& w, seen& s, int f) {
  return step("", 0, [&w, &s, f] {
    s.field = w.current_field();
    s.text = w.text(0, f);
  });
}

TEST(entry_commands, a_click_is_remembered_for_its_own_pass_only) {
  struct row {
    const char* name;
    bool memo;  // the memo form (HOME), else the shell (F18)
    int col;    // of the click: on "ＰＧ" of the status row, or on the clock of the title row
    std::vector<int> want;  // the mouse index each call of the screen saw
  } rows[] = {
      {"a click on PG, then the HOME key", true, 72, {mouse_index_page_memo, -1}},
      {"a click on the second letter of PG, then the HOME key", true, 75, {mouse_index_common_memo, -1}},
      {"a click on the date, then the F18 key", false, 5, {mouse_index_date, -1}},
      {"a click on the time, then the F18 key", false, 21, {mouse_index_time, -1}},
  };
  for (const row& rw : rows) {
    SCOPED_TRACE(rw.name);
    entryworld w;
    w.configure("MSP=2\r\n");
    std::vector<int> got;
    w.spy().on.memo_form = [&] {
      got.push_back(w.k.t.mouse.index);
      return -1;
    };
    w.spy().on.shell = [&] { got.push_back(w.k.t.mouse.index); };
    w.steps.push_back(entryworld::click(rw.memo ? w.k.cfg.nop : w.k.cfg.ttp, rw.col));
    w.steps.push_back({rw.memo ? key_home : keys::fn(18)});
    w.run();
    EXPECT_EQ(got, rw.want);
  }
}

TEST(entry_commands, clicks_on_the_entry_screen) {
  struct row {
    const char* name;
    int start;  // the field the loop begins in: leaving the name runs nothing
    std::function<std::vector<step>(entryworld&, seen&)> go;  // the clicks, then a probe
    int field;                                                // where the loop waits at the probe
    const char* text;                                         // the probed field's text; null: not looked at
    int lookups;                                              // user-list lookups and city picks run
  };
  auto at = [](int formrow, int col) {
    return [formrow, col](entryworld& w) { return entryworld::click(w.k.cfg.nop + formrow, col); };
  };
  auto rst = at(2, 28), grid = at(2, 75), code = at(2, 68), qth = at(4, 20), call = at(2, 3);
  const row rows[] = {
      {"a click on the RST sent moves there as F2", f_name,
       [&](entryworld& w, seen& s) { return std::vector<step>{rst(w), probe(w, s, f_hisrst)}; }, f_hisrst,
       nullptr, 0},
      {"a click on a field without a code of its own moves there", f_name,
       [&](entryworld& w, seen& s) { return std::vector<step>{qth(w), probe(w, s, f_qth)}; }, f_qth, nullptr, 0},
      {"a second click on the grid locator writes HAMLOG", f_name,
       [&](entryworld& w, seen& s) { return std::vector<step>{grid(w), grid(w), probe(w, s, f_grid)}; }, f_grid,
       "HAMLOG", 0},
      {"a third click on the grid locator blanks it again", f_name,
       [&](entryworld& w, seen& s) {
         return std::vector<step>{grid(w), grid(w), grid(w), probe(w, s, f_grid)};
       },
       f_grid, "      ", 0},
      {"a second click on the code picks a city", f_name,
       [&](entryworld& w, seen& s) { return std::vector<step>{code(w), code(w), probe(w, s, f_code)}; }, f_code,
       nullptr, 1},
      {"a click on the key line under F3 moves to the RST received", f_name,
       [&](entryworld& w, seen& s) {
         return std::vector<step>{entryworld::click(w.k.frame.keylinerow, 17), probe(w, s, f_myrst)};
       },
       f_myrst, nullptr, 0},
      {"the right button is RETURN", f_name,
       [&](entryworld& w, seen& s) {
         step right("", 0, {}, {mousestate{false, true, 20, 20}, mousestate{false, false, 20, 20}});
         return std::vector<step>{right, probe(w, s, f_call)};
       },
       f_csd, nullptr, 0},
      {"from the portable field a click on the call skips the user list", f_portable,
       [&](entryworld& w, seen& s) { return std::vector<step>{call(w), probe(w, s, f_call)}; }, f_call, nullptr,
       0},
      {"from the portable field a click on the QTH runs the user list", f_portable,
       [&](entryworld& w, seen& s) { return std::vector<step>{qth(w), probe(w, s, f_call)}; }, f_qth, nullptr, 1},
  };
  for (const row& rw : rows) {
    SCOPED_TRACE(rw.name);
    entryworld w;
    w.configure("MSP=2\r\n");
    int lookups = 0;
    w.spy().on.citypick = [&](logrec&) { ++lookups; };
    w.spy().on.user_lookup = [&](logrec&) { ++lookups; };
    w.k.entry.slot[kobctx::defaults_page].field = static_cast<int16_t>(rw.start);
    w.k.pages[kobctx::defaults_page].set(f_call, "JA1ABC");
    seen s;
    for (step& st : rw.go(w, s)) w.steps.push_back(std::move(st));
    w.run();
    EXPECT_EQ(s.field, rw.field);
    if (rw.text) {
      EXPECT_EQ(s.text, rw.text);
    }
    EXPECT_EQ(lookups, rw.lookups);
  }
}

TEST(entry_commands, a_click_on_either_end_of_every_field_moves_there) {
  // The form as its column titles show it: form row, first and last column (from 0).
  struct row {
    const char* name;
    int field, formrow, first, last;
  } rows[] = {
      {"call", f_call, 2, 1, 6},          {"portable", f_portable, 2, 8, 10},
      {"year", f_year, 2, 12, 13},        {"month", f_month, 2, 15, 16},
      {"day", f_day, 2, 18, 19},          {"hour", f_hour, 2, 21, 22},
      {"minute", f_minute, 2, 24, 25},    {"RST sent", f_hisrst, 2, 27, 29},
      {"number sent", f_sentno, 2, 30, 40}, {"RST received", f_myrst, 2, 42, 44},
      {"number received", f_rcvdno, 2, 45, 55}, {"frequency", f_freq, 2, 57, 60},
      {"mode", f_mode, 2, 62, 64},        {"code", f_code, 2, 66, 71},
      {"grid locator", f_grid, 2, 73, 78}, {"name", f_name, 4, 1, 12},
      {"QTH", f_qth, 4, 14, 41},          {"QSL", f_qsl, 4, 43, 43},
      {"remarks", f_remarks, 4, 45, 76},  {"CSD", f_csd, 4, 78, 78},
  };
  for (const row& rw : rows) {
    for (int col : {rw.first, rw.last}) {
      SCOPED_TRACE(std::string(rw.name) + " at column " + std::to_string(col));
      entryworld w;
      w.configure("MSP=2\r\n");
      w.k.entry.slot[kobctx::defaults_page].field = f_name;
      seen s;
      w.steps.push_back(entryworld::click(w.k.cfg.nop + rw.formrow, col));
      w.steps.push_back(probe(w, s, rw.field));
      w.run();
      EXPECT_EQ(s.field, rw.field);
    }
  }
}

TEST_F(entryfixture, the_title_row_columns_1_to_3_step_the_430_mode) {
  configure("MSP=2\r\nFRQ=430\r\nMOD=FM\r\n");
  logrec once = page(kobctx::defaults_page);
  mode430_next(once);
  steps.push_back(click(k.cfg.ttp, 2));
  std::string mode;
  steps.push_back({"", 0, [&] { mode = text(0, f_mode); }});
  run();
  EXPECT_EQ(mode, std::string(once.get(f_mode)));
  EXPECT_EQ(shown(f_mode), show(std::string(once.get(f_mode))));
}

TEST(entry_commands, function_keys_open_their_screens) {
  struct row {
    const char* name;
    std::string key;
    unsigned shift;
    int records;       // in the log file
    const char* want;  // the screens run, by their letters below
  } rows[] = {
      {"F11 the defaults screen", keys::fn(11), 0, 0, "d"},
      {"F15 the correction mode", keys::fn(15), 0, 1, "c"},
      {"F16 the pack", keys::fn(16), 0, 0, "p"},
      {"F17 the multiplier list", keys::fn(17), 0, 0, "m"},
      {"F18 the shell", keys::fn(18), 0, 0, "s"},
      {"F19 with an empty log does nothing", keys::fn(19), 0, 0, ""},
      {"F19 with a contact writes the JARL log", keys::fn(19), 0, 1, "j"},
      {"F20 the HAMLOG append", keys::fn(20), 0, 0, "h"},
      {"SHIFT+up the simple correction", keys::up, shiftbit::shift, 0, "e"},
      {"SHIFT+HELP picks a city", keys::help, shiftbit::shift, 0, "y"},
  };
  for (const row& rw : rows) {
    SCOPED_TRACE(rw.name);
    entryworld w;
    w.configure("", rw.records ? logline("JA2XYZ") : "");
    std::string ran;
    auto mark = [&ran](char c) { return [&ran, c] { ran += c; }; };
    w.spy().on.defaults_screen = mark('d');
    w.spy().on.correction = mark('c');
    w.spy().on.pack = mark('p');
    w.spy().on.multlist = mark('m');
    w.spy().on.shell = mark('s');
    w.spy().on.jarllog = mark('j');
    w.spy().on.hamlog_menu = mark('h');
    w.spy().on.simple_correction = mark('e');
    w.spy().on.citypick = [&ran](logrec&) { ran += 'y'; };
    w.steps.push_back({rw.key, rw.shift});
    w.run();
    EXPECT_EQ(ran, rw.want);
  }
}

TEST_F(entryfixture, after_the_correction_mode_the_log_area_is_read_again) {
  configure("", logline("JA2XYZ") + logline("JA3XYZ"));
  tyokuzendsp(k);
  spy().on.correction = [this] {
    logrec r;
    logrec_fromline(logline("JA2XYZ", "7", "CW", "13M", "D").substr(0, logline_width), r, 11);
    ASSERT_TRUE(logupdate(k.log, k.cfg, 1, r).ok());
  };
  steps.push_back({keys::fn(15)});
  run();
  int top = k.cfg.logtop - 1;
  EXPECT_EQ(tm.row(top).substr(0, 12), "    1 Delete");
  EXPECT_EQ(tm.row(top + 1).substr(0, 12), "    2 JA3XYZ");
  EXPECT_EQ(k.log.logcount, 2);
}

}  // namespace
}  // namespace kob

namespace kob {
namespace {

using namespace testing;

TEST(entry_commands, cw_input_mode_gives_keys_to_the_keyer_first) {
  struct row {
    const char* name;
    std::vector<std::string> keys;  // from the call field, holding JA1ABC
    unsigned shift;                 // held for the last key
    int taken;                      // the key the keyer takes; 0 none
    int field;                      // where the loop waits afterwards
    const char* offered;            // the keys offered, as letters or codes, STOP included
    int sent;                       // the memory sent at a commit, 0 none
  } rows[] = {
      {"F5 belongs to the keyer and does not move", {keys::fn(5)}, 0, 0, f_call, "e\x03", 0},
      {"a key the keyer takes ends the pass", {keys::ret}, 0, key::ret, f_call, "\r\x03", 0},
      {"a key it leaves moves as ever", {keys::down}, 0, 0, f_year, "\n\x03", 0},
      {"SHIFT+HOME switches the mode off, then F5 moves", {"\x1cX", keys::fn(5)}, 0, 0, f_freq, "X", 0},
      {"CTRL+RETURN in the CSD field sends memory 9 with the commit", {keys::up, keys::ret}, shiftbit::ctrl, 0,
       f_call, "\x0b\r\x03", 9},
  };
  for (const row& rw : rows) {
    SCOPED_TRACE(rw.name);
    entryworld w;
    w.configure("CCC=0\r\n");
    w.k.cfg.rsx = 11;  // a CW back end: CW input mode and SHIFT+HOME exist
    w.k.frame.cwinput = 1;
    w.k.pages[kobctx::defaults_page].set(f_call, "JA1ABC");
    std::string offered;
    int sent = 0;
    w.spy().on.cw_key = [&](int key) {
      offered += static_cast<char>(key);
      return key == rw.taken;
    };
    w.spy().on.cw_send = [&](int memory) { sent = memory; };
    for (size_t i = 0; i < rw.keys.size(); ++i)
      w.steps.push_back({rw.keys[i], i + 1 == rw.keys.size() ? rw.shift : 0u});
    int field = -1;
    w.steps.push_back({"", 0, [&] { field = w.current_field(); }});
    w.run();
    EXPECT_EQ(field, rw.field);
    EXPECT_EQ(offered, rw.offered);
    EXPECT_EQ(sent, rw.sent);
  }
}

// HELP in a field shows the field's page as a menu: its digits open the key pages.
TEST(entry_commands, field_help_is_a_menu) {
  struct row {
    const char* name;
    bool cw;
    std::string choice;  // typed at the menu, as a terminal sends it
    std::vector<std::string> seen;  // a text of each screen shown
  } rows[] = {
      {"1 opens the line-editing keys", false, "1", {"CALL FIELD", "PAGE ONE"}},
      {"2 opens the input-mode keys", false, "2", {"CALL FIELD", "PAGE TWO"}},
      {"2 in CW input mode opens the CW keys", true, "2", {"CW CALL FIELD", "PAGE THREE"}},
      {"0 ends", false, "0", {"CALL FIELD"}},
      {"ESC ends", false, "\x1b", {"CALL FIELD"}},
  };
  for (const row& rw : rows) {
    SCOPED_TRACE(rw.name);
    entryworld w;
    w.configure();
    w.dir.write("KOB.HLP", helpbuilder()
                               .page(1, "03 03 keys", {"PAGE ONE"})
                               .page(2, "03 03 keys", {"PAGE TWO"})
                               .page(3, "03 03 keys", {"PAGE THREE"})
                               .page(110, "03 03 call", {"CALL FIELD", "1 2 0"})
                               .page(210, "03 03 call", {"CW CALL FIELD", "1 2 0"})
                               .end());
    w.k.frame.cwinput = rw.cw ? 1 : 0;
    if (rw.cw) w.k.cfg.rsx = 0;  // CW input mode needs a keyer port setting
    std::vector<std::string> seen;
    std::vector<bool> menu;
    auto look = [&] {
      std::string screen = w.tm.rows(0, 23);
      for (const char* text : {"PAGE ONE", "PAGE TWO", "PAGE THREE", "CW CALL FIELD", "CALL FIELD"})
        if (screen.find(text) != std::string::npos) {
          seen.push_back(text);
          break;
        }
      menu.push_back(w.tm.row(23).find(utf(u8"コ マ ン ド 入 力")) != std::string::npos);
    };
    w.steps.push_back(typed("\e[4~"));  // End is HELP
    w.steps.push_back(typed(rw.choice, look));
    if (rw.seen.size() > 1) w.steps.push_back(typed("x", look));
    w.run();
    EXPECT_EQ(seen, rw.seen);
    ASSERT_FALSE(menu.empty());
    EXPECT_TRUE(menu[0]) << "the menu's footer";
    if (menu.size() > 1) {
      EXPECT_FALSE(menu[1]) << "a last screen's footer";
    }
    EXPECT_EQ(w.current_field(), 0);
  }
}

TEST(entry_commands, f13_and_f14_blank_their_fields_even_when_the_lookup_finds_nothing) {
  struct row {
    const char* name;
    std::string bytes;  // Shift+F3 is F13, Shift+F4 is F14
    std::vector<int> blanked;
    std::vector<int> kept;
  } rows[] = {
      {"F13: name, code and QTH", "\e[1;2R", {f_name, f_code, f_qth}, {f_call}},
      {"F14: the QTH", "\e[1;2S", {f_qth}, {f_call, f_name, f_code}},
  };
  for (const row& rw : rows) {
    SCOPED_TRACE(rw.name);
    entryworld w;
    w.configure();
    w.spy().on.user_lookup = [](logrec&) {};  // finds nothing
    w.spy().on.qth_lookup = [](logrec&) {};  // finds nothing
    std::vector<std::string> after;
    w.steps.push_back(typed("JA1ABC"));  // the cursor moves on to the portable field
    w.steps.push_back({"", 0, [&] {
                         logrec& r = w.page(0);
                         r.set(f_name, "TARO");
                         r.set(f_code, "100101");
                         r.set(f_qth, "CHIYODA");
                       }});
    w.steps.push_back(typed(rw.bytes));
    w.steps.push_back({"", 0, [&] {
                         for (int f : rw.blanked) after.push_back(rtrimmed(w.text(0, f)));
                         for (int f : rw.kept) after.push_back(rtrimmed(w.text(0, f)).empty() ? "blank" : "kept");
                       }});
    w.run();
    std::vector<std::string> want(rw.blanked.size(), "");
    want.insert(want.end(), rw.kept.size(), "kept");
    EXPECT_EQ(after, want);
  }
}

}  // namespace
}  // namespace kob
