// Correction of logged contacts: the list on F15, the simple correction on SHIFT+↑, the editor.
#include "entry/correction.h"

#include <gtest/gtest.h>

#include "entryfixture.h"
#include "entry/logarea.h"
#include "logstore/dupecheck.h"
#include "term/sjtext.h"

namespace kob {
namespace {

using namespace testing;

std::string call_of(int i) { return "JA" + std::to_string(i % 10) + "XYZ"; }

std::string tenlog() {
  std::string log;
  for (int i = 1; i <= 10; ++i) log += logline(call_of(i), i % 2 ? "7" : "14", "CW", "13M");
  return log;
}

// A log of ten records and the entry loop over it.
struct corrfixture : entryfixture {
  std::string before;
  void SetUp() override {
    before = tenlog();
    configure("", before);
    tyokuzendsp(k);
  }
  std::string record(int n) const { return logfile().substr(static_cast<size_t>(n - 1) * 202, 202); }
  // The entry status row and the form as the screen shows them.
  std::string status() const { return tm.row(k.cfg.nop - 1); }
  std::string logrow(int r) const { return tm.row(k.cfg.logtop - 1 + r); }
};

TEST(correction_list, a_list_line_has_its_columns_and_delete_in_place_of_a_deleted_call) {
  struct row {
    const char* name;
    std::string line;
    const char* want;
  } rows[] = {
      {"a contact", logline("JA1ABC", "7", "CW", "599013M", "C"), "    5 JA1ABC 12/19 10:30 599013M     7   C C"},
      {"deleted", logline("JA1ABC", "14", "SSB", "59013M", "D"), "    5 Delete 12/19 10:30 59013M      14  S D"},
      {"a received number cut at 11", logline("JH1XYZ", "7", "CW", "599013M123456", "S"),
       "    5 JH1XYZ 12/19 10:30 599013M1234 7   C S"},
  };
  for (const row& rw : rows) {
    SCOPED_TRACE(rw.name);
    EXPECT_EQ(corr_format(5, rw.line.substr(0, 200), 11), rw.want);
  }
}

TEST_F(corrfixture, record_5_set_to_D_rewrites_only_its_bytes_leaves_the_dupe_check_and_shows_deleted) {
  bool listed = false;
  steps = {
      {keys::fn(15)}, {""}, {""},
      // The bar stands on the last record, which the form shows before any key.
      {keys::up, 0, [&] {
         listed = true;
         EXPECT_NE(tm.rows(0, 24).find(utf(u8"訂正局選択")), std::string::npos);
         EXPECT_NE(status().find(utf(u8"【ＱＳＯデータ訂正】")), std::string::npos);
         EXPECT_EQ(status().substr(2, 8), "No.10   ");
         EXPECT_EQ(shown(f_call), "JA0XYZ");
       }},
      {keys::up}, {keys::up}, {keys::up}, {keys::up}, {""}, {""},
      {keys::ret, 0, [&] { EXPECT_EQ(shown(f_call), "JA5XYZ"); }},
      {keys::fn(10)},
      {"D"},
      {keys::ret},
      {keys::esc},
  };
  run();
  EXPECT_TRUE(listed);
  std::string after = logfile();
  ASSERT_EQ(after.size(), before.size());
  for (int n = 1; n <= 10; ++n) {
    SCOPED_TRACE(n);
    if (n != 5) {
      EXPECT_EQ(record(n), before.substr(static_cast<size_t>(n - 1) * 202, 202));
    }
  }
  EXPECT_EQ(record(5)[146], 'D');
  EXPECT_EQ(record(5).substr(0, 146), before.substr(4 * 202, 146));
  const dupeentry& e = k.log.dupetable[4];
  EXPECT_EQ(e.band(), 0);
  EXPECT_EQ(e.flag(), ' ');
  EXPECT_EQ(corr_listline(k, 5).substr(6, 6), "Delete");
  // The log area (5 rows) shows records 6 to 10; after the list record 5 is off it, so the
  // entry loop's refresh leaves it alone.
  EXPECT_EQ(logrow(0).substr(0, 12), "    6 JA6XYZ");
}

TEST_F(corrfixture, the_simple_correction_saves_in_place_and_rewrites_the_log_area_row) {
  steps = {
      {keys::up, shiftbit::shift}, {""},
      {"", 0, [&] { EXPECT_EQ(shown(f_call), "JA0XYZ"); }},
      // SHIFT+↑ steps back to record 9, whose call becomes JA9ZZZ.
      {keys::up, shiftbit::shift},
      {"JA9ZZZ"},
      {keys::fn(10)},
      {"S"},
      {keys::ret},
  };
  run();
  // Saved: the log area's row of record 9 (the fourth of five) shows the change.
  EXPECT_EQ(logrow(3).substr(0, 12), "    9 JA9ZZZ");
  EXPECT_EQ(record(9).substr(0, 6), "JA9ZZZ");
  EXPECT_EQ(record(9)[146], 'S');
  EXPECT_EQ(record(10), before.substr(9 * 202, 202));
  EXPECT_EQ(k.log.dupetable[8].band(), 0);
}

TEST_F(corrfixture, a_record_set_to_d_in_the_simple_correction_shows_deleted_in_the_log_area) {
  steps = {{keys::up, shiftbit::shift}, {keys::fn(10)}, {"D"}, {keys::ret}};
  run();
  EXPECT_EQ(logrow(4).substr(0, 12), "   10 Delete");
  EXPECT_EQ(record(10)[146], 'D');
  EXPECT_EQ(k.log.dupetable[9].band(), 0);
}

// SHIFT+↑ on record 1 stays on record 1, SHIFT+↓ on the last stays on the last; unsaved changes
// of the record left are lost.
TEST_F(corrfixture, stepping_holds_at_the_ends_and_drops_what_was_not_saved) {
  std::vector<std::string> seen;
  auto note = [&] { seen.push_back(shown(f_call)); };
  steps = {{keys::up, shiftbit::shift}, {"JQ1QQQ", 0, note}, {keys::down, shiftbit::shift},
           {keys::down, shiftbit::shift, note}, {keys::esc, 0, note}};
  run();
  EXPECT_EQ((std::vector<std::string>{"JA0XYZ", "JA0XYZ", "JA0XYZ"}), seen);
  EXPECT_EQ(logfile(), before);
}

TEST(correction_edit, return_in_the_csd_field_saves_only_c_s_or_d) {
  struct row {
    const char* csd;
    bool saved;
  } rows[] = {{"C", true}, {"S", true}, {"D", true}, {"X", false}, {" ", false}};
  for (const row& rw : rows) {
    SCOPED_TRACE(rw.csd);
    entryworld w;
    w.configure("", tenlog());
    corrstate s;
    // Without a save the editor stays in the CSD field and the ESC step ends it.
    w.steps = {{"JR1RRR"}, {keys::fn(10)}, {rw.csd}, {keys::ret}, {keys::esc}};
    w.tm.disp.on_refresh = [&w] { w.feed(); };
    kobedit(w.k, s, 3);
    EXPECT_EQ(w.logfile().substr(2 * 202, 6) == "JR1RRR", rw.saved);
    EXPECT_EQ(w.logfile().size(), 10u * 202);
    EXPECT_EQ(w.steps.empty(), !rw.saved);
    if (rw.saved) {
      EXPECT_EQ(w.logfile()[2 * 202 + 146], rw.csd[0]);
    }
  }
}

TEST(correction_edit, f2_twice_sets_the_tone_by_the_mode) {
  struct row {
    const char* mode;
    const char* rst;
    const char* want;
  } rows[] = {{"CW", "59 ", "599"}, {"SSB", "599", "59 "}, {"CW", "579", "579"}, {"SSB", "59 ", "59 "}};
  for (const row& rw : rows) {
    SCOPED_TRACE(std::string(rw.mode) + " " + rw.rst);
    entryworld w;
    logrec r = contact("JA1ABC", "7", rw.mode, "13M", "C");
    r.set(f_hisrst, rw.rst);
    std::string line = logrec_toline(r, 11);
    line.pop_back();
    w.configure("", line + "\r\n");
    corrstate s;
    w.steps = {{keys::fn(2)}, {keys::fn(2)}, {keys::fn(10)}, {keys::ret}};
    w.tm.disp.on_refresh = [&w] { w.feed(); };
    kobedit(w.k, s, 1);
    EXPECT_EQ(w.logfile().substr(logline_col(f_hisrst), 3), rw.want);
  }
}

TEST(correction_edit, a_second_click_on_the_grid_locator_toggles_hamlog) {
  struct row {
    const char* grid;
    const char* want;
  } rows[] = {{"HAMLOG", "      "}, {"      ", "HAMLOG"}, {"PM95  ", "HAMLOG"}};
  for (const row& rw : rows) {
    SCOPED_TRACE(rw.grid);
    entryworld w;
    logrec r = contact("JA1ABC", "7", "CW", "13M", "C");
    r.set(f_grid, rw.grid);
    std::string line = logrec_toline(r, 11);
    line.pop_back();
    w.configure("MSP=1\r\n", line + "\r\n");
    corrstate s;
    int row = w.k.cfg.nop + 2, col = 74;
    w.steps = {entryworld::click(row, col), entryworld::click(row, col), {keys::fn(10)}, {keys::ret}};
    w.tm.disp.on_refresh = [&w] { w.feed(); };
    kobedit(w.k, s, 1);
    logrec back;
    logrec_fromline(w.logfile().substr(0, 200), back, 11);
    EXPECT_EQ(std::string(back.get(f_grid)), rw.want);
  }
}

TEST(correction_edit, an_empty_log_opens_neither_correction) {
  entryworld w;
  w.configure();
  corrstate s;
  corr_select(w.k, s);
  corr_quick(w.k, s);
  EXPECT_EQ(w.tm.keys.empty_polls(), 0u);
}

TEST_F(corrfixture, shift_held_when_the_list_chooses_leaves_without_editing) {
  steps = {{keys::fn(15)}, {keys::up}, {keys::ret, shiftbit::shift}};
  run();
  EXPECT_EQ(logfile(), before);
  // The entry loop's page is back on the form.
  EXPECT_NE(status().find(utf(u8"【ＱＳＯデータ入力】")), std::string::npos);
}

TEST_F(corrfixture, a_record_that_cannot_be_read_stops_with_the_editors_message) {
  corrstate s;
  std::filesystem::remove(dir.path + "KOB_LOG.TXT");
  try {
    kobedit(k, s, 3);
    FAIL() << "went on";
  } catch (const exited& e) {
    EXPECT_EQ(e.status, 1);
  }
  EXPECT_EQ(show(k.way.message), utf(u8"ログオープンエラー (kobedit fopen 1)"));
}

}  // namespace
}  // namespace kob

namespace kob {
namespace {

TEST(correction_logarea, a_saved_record_rewrites_its_own_row_only_when_the_area_shows_it) {
  struct row {
    int records, n;
    int want;  // the row of the area that changes, -1 for none
  } rows[] = {{10, 9, 3}, {10, 10, 4}, {10, 6, 0}, {10, 5, -1}, {3, 2, 1}, {3, 3, 2}};
  for (const row& rw : rows) {
    SCOPED_TRACE(std::to_string(rw.records) + " records, record " + std::to_string(rw.n));
    testing::entryworld w;
    std::string log;
    for (int i = 1; i <= rw.records; ++i) log += testing::logline(call_of(i));
    w.configure("", log);
    tyokuzendsp(w.k);
    std::vector<std::string> rows_before;
    for (int r = 0; r < 5; ++r) rows_before.push_back(w.tm.row(w.k.cfg.logtop - 1 + r));
    logarea_rewrite(w.k, rw.n, testing::logline("JQ9QQQ").substr(0, 200) + "\n");
    for (int r = 0; r < 5; ++r) {
      std::string now = w.tm.row(w.k.cfg.logtop - 1 + r);
      if (r == rw.want) {
        EXPECT_EQ(now.substr(0, 12), std::string(rw.n < 10 ? "    " : "   ") + std::to_string(rw.n) + " JQ9QQQ");
      } else {
        EXPECT_EQ(now, rows_before[r]) << "row " << r;
      }
    }
  }
}

}  // namespace
}  // namespace kob

// The correction screens fed the bytes terminals send, through the key decoder.
namespace kob {
namespace {

using namespace testing;

std::string times(const std::string& bytes, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += bytes;
  return s;
}

TEST(correction_terminal, the_list_moves_chooses_and_the_editor_saves_with_a_terminals_keys) {
  struct row {
    const char* name;
    std::string open;                // F15
    std::vector<std::string> moves;  // in the list, from record 10
    int n;                           // the record chosen
    std::string f10, ret, leave;     // in the editor, then at the list
  } rows[] = {
      {"xterm F15, ↑ five times", "\e[28~", {times("\e[A", 5)}, 5, "\e[21~", "\r", "\e"},
      {"SHIFT+F5, application cursor keys", "\e[15;2~", {"\eOA", "\eOA", "\eOA"}, 7, "\e[21~", "\r", "\e"},
      {"Linux console: HOME, ↓ twice", "\e[28~", {"\e[1~", "\e[B", "\e[B"}, 3, "\e[21~", "\r", "\e"},
      {"ROLL DOWN pages back and ROLL UP forth", "\e[28~", {"\e[5~", "\e[6~", "\e[A"}, 9, "\e[21~", "\r", "\e"},
      {"xterm HOME as CSI H, then ↓", "\e[28~", {"\e[H", "\e[B"}, 2, "\e[21~", "\r", "\e"},
      {"kitty: RETURN and ESC as CSI u", "\e[15;2~", {"\e[A"}, 9, "\e[21~", "\e[13u", "\e[27u"},
  };
  for (const row& rw : rows) {
    SCOPED_TRACE(rw.name);
    entryworld w;
    const std::string before = tenlog();
    w.configure("", before);
    tyokuzendsp(w.k);
    std::string chosen, number, listed;
    w.steps.push_back(typed(rw.open));
    for (const std::string& m : rw.moves) w.steps.push_back(typed(m));
    // The list redraws once the last key is read; the look comes at the wait after.
    w.steps.push_back(typed(""));
    w.steps.push_back(typed(""));
    w.steps.push_back(typed(rw.ret, [&] {
      listed = w.tm.rows(0, 24);
      chosen = w.shown(f_call);
      number = w.tm.row(w.k.cfg.nop - 1).substr(2, 8);
    }));
    w.steps.push_back(typed(rw.f10));
    w.steps.push_back(typed("D"));
    w.steps.push_back(typed(rw.ret));
    w.steps.push_back(typed(rw.leave));
    w.run();
    EXPECT_NE(listed.find(utf(u8"訂正局選択")), std::string::npos);
    EXPECT_EQ(chosen, call_of(rw.n));
    EXPECT_EQ(number, "No." + std::to_string(rw.n) + std::string(rw.n < 10 ? 4 : 3, ' '));
    std::string after = w.logfile();
    ASSERT_EQ(after.size(), before.size());
    for (int n = 1; n <= 10; ++n) {
      SCOPED_TRACE(n);
      std::string want = before.substr(static_cast<size_t>(n - 1) * 202, 202);
      if (n == rw.n) want[146] = 'D';
      EXPECT_EQ(after.substr(static_cast<size_t>(n - 1) * 202, 202), want);
    }
    EXPECT_EQ(win_count(w.k.t), 0);
    EXPECT_NE(w.tm.row(w.k.cfg.nop - 1).find(utf(u8"【ＱＳＯデータ入力】")), std::string::npos);
  }
}

TEST(correction_terminal, shift_arrows_step_the_simple_correction_and_the_change_is_saved) {
  struct row {
    const char* name;
    std::string open;                // SHIFT+↑ at the entry form
    std::vector<std::string> steps;  // SHIFT+↑ and SHIFT+↓ in the editor
    int n;                           // the record edited
  } rows[] = {
      {"xterm: SHIFT+↑ opens record 10", "\e[1;2A", {}, 10},
      {"xterm: two back, one on", "\e[1;2A", {"\e[1;2A", "\e[1;2A", "\e[1;2B"}, 9},
      {"SHIFT+↓ on the last record stays", "\e[1;2A", {"\e[1;2B"}, 10},
      {"kitty with press events", "\e[1;2:1A", {"\e[1;2:1A", "\e[1;2:3A"}, 9},
  };
  for (const row& rw : rows) {
    SCOPED_TRACE(rw.name);
    entryworld w;
    const std::string before = tenlog();
    w.configure("", before);
    tyokuzendsp(w.k);
    std::string seen;
    w.steps.push_back(typed(rw.open));
    for (const std::string& s : rw.steps) w.steps.push_back(typed(s));
    w.steps.push_back(typed(""));
    w.steps.push_back(typed("JQ1QQQ", [&] { seen = w.shown(f_call); }));
    w.steps.push_back(typed("\e[21~"));
    w.steps.push_back(typed("S"));
    w.steps.push_back(typed("\r"));
    w.run();
    EXPECT_EQ(seen, call_of(rw.n));
    std::string after = w.logfile();
    ASSERT_EQ(after.size(), before.size());
    for (int n = 1; n <= 10; ++n) {
      SCOPED_TRACE(n);
      std::string want = before.substr(static_cast<size_t>(n - 1) * 202, 202);
      if (n == rw.n) {
        want.replace(0, 6, "JQ1QQQ");
        want[146] = 'S';
      }
      EXPECT_EQ(after.substr(static_cast<size_t>(n - 1) * 202, 202), want);
    }
    // The log area's row of the record shows the change (records 6 to 10 on its five rows).
    EXPECT_EQ(w.tm.row(w.k.cfg.logtop - 1 + rw.n - 6).substr(0, 12),
              std::string(rw.n < 10 ? "    " : "   ") + std::to_string(rw.n) + " JQ1QQQ");
  }
}

TEST(correction_terminal, esc_in_the_simple_correction_leaves_the_log_as_it_was) {
  for (std::string esc : {"\e", "\e[27u"}) {
    SCOPED_TRACE(show(esc));
    entryworld w;
    const std::string before = tenlog();
    w.configure("", before);
    tyokuzendsp(w.k);
    w.steps = {typed("\e[1;2A"), typed("JQ1QQQ"), typed(esc)};
    w.run();
    EXPECT_EQ(w.logfile(), before);
    EXPECT_EQ(w.tm.row(w.k.cfg.logtop + 3).substr(0, 12), "   10 JA0XYZ");
  }
}

TEST(correction_terminal, the_editors_function_keys_in_each_terminals_form) {
  struct row {
    const char* name;
    std::string f2;  // F2 twice: the tone follows the mode
    std::string f10;
  } rows[] = {
      {"xterm SS3 F2", "\eOQ", "\e[21~"},
      {"rxvt CSI 12 ~", "\e[12~", "\e[21~"},
      {"Linux console", "\e[[B", "\e[21~"},
      {"xterm with a modifier field of 1", "\e[1;1Q", "\e[21;1~"},
  };
  for (const row& rw : rows) {
    SCOPED_TRACE(rw.name);
    entryworld w;
    logrec r = contact("JA1ABC", "7", "CW", "13M", "C");
    r.set(f_hisrst, "59 ");
    std::string line = logrec_toline(r, 11);
    line.pop_back();
    w.configure("", line + "\r\n");
    corrstate s;
    w.steps = {typed(rw.f2), typed(rw.f2), typed(rw.f10), typed("\r")};
    w.tm.disp.on_refresh = [&w] { w.feed(); };
    kobedit(w.k, s, 1);
    EXPECT_TRUE(w.steps.empty());
    EXPECT_EQ(w.logfile().substr(logline_col(f_hisrst), 3), "599");
  }
}

}  // namespace
}  // namespace kob

namespace kob {
namespace {

using namespace testing;

// SHIFT with RETURN (or a click) at the list leaves it without opening the editor; each terminal
// reports that SHIFT in its own form.
TEST(correction_terminal, shift_return_at_the_list_leaves_without_editing) {
  struct row {
    const char* name;
    std::string shiftret;
    bool edits;  // plain RETURN opens the editor
  } rows[] = {
      {"kitty SHIFT+RETURN", "\e[13;2u", false},
      {"modifyOtherKeys SHIFT+RETURN", "\e[27;2;13~", false},
      {"kitty SHIFT+RETURN with a press event", "\e[13;2:1u", false},
      {"plain RETURN", "\r", true},
  };
  for (const row& rw : rows) {
    SCOPED_TRACE(rw.name);
    entryworld w;
    const std::string before = tenlog();
    w.configure("", before);
    tyokuzendsp(w.k);
    bool editing = false;
    w.steps = {typed("\e[28~"), typed("\e[A"), typed(rw.shiftret), typed(""),
               typed("JQ1QQQ", [&] {
                 editing = w.tm.row(w.k.cfg.nop - 1).find(utf(u8"【ＱＳＯデータ訂正】")) != std::string::npos;
               }),
               typed("\e"), typed("\e")};
    w.run();
    EXPECT_EQ(editing, rw.edits);
    EXPECT_EQ(w.logfile(), before);
    EXPECT_EQ(win_count(w.k.t), 0);
  }
}

// The editor's F13 and F14 blank the fields the lookups fill, as SHIFT+F3 and SHIFT+F4 or
// F13 and F14 of a larger keyboard.
TEST(correction_terminal, f13_and_f14_in_the_editor_blank_their_fields) {
  struct row {
    const char* name;
    std::string key;
    std::vector<int> blanked, kept;
  } rows[] = {
      {"SHIFT+F3", "\e[1;2R", {f_name, f_code, f_qth}, {f_call}},
      {"xterm F13", "\e[25~", {f_name, f_code, f_qth}, {f_call}},
      {"SHIFT+F4", "\e[1;2S", {f_qth}, {f_call, f_name, f_code}},
  };
  for (const row& rw : rows) {
    SCOPED_TRACE(rw.name);
    entryworld w;
    logrec r = contact("JA1ABC", "7", "CW", "13M", "C");
    r.set(f_name, "TARO");
    r.set(f_code, "100101");
    r.set(f_qth, "CHIYODA");
    std::string line = logrec_toline(r, 11);
    line.pop_back();
    w.configure("", line + "\r\n");
    w.spy().on.user_lookup = [](logrec&) {};  // finds nothing
    w.spy().on.qth_lookup = [](logrec&) {};  // finds nothing
    corrstate s;
    w.steps = {typed(rw.key), typed("\e[21~"), typed("\r")};
    w.tm.disp.on_refresh = [&w] { w.feed(); };
    kobedit(w.k, s, 1);
    logrec back;
    logrec_fromline(w.logfile().substr(0, 200), back, 11);
    for (int f : rw.blanked) EXPECT_EQ(rtrimmed(std::string(back.get(f))), "") << f;
    for (int f : rw.kept) EXPECT_NE(rtrimmed(std::string(back.get(f))), "") << f;
  }
}

}  // namespace
}  // namespace kob
