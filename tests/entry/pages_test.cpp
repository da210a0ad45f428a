// Entry pages: TAB and the Undo/history list, ROLL UP and DOWN, a click on a page letter, the status row.
#include <gtest/gtest.h>

#include "entry/pages.h"
#include "entryfixture.h"

namespace kob {
namespace {

using namespace testing;

TEST_F(entryfixture, tab_pushes_a_page_with_a_call_and_nothing_for_a_blank_page) {
  configure();
  steps.push_back({"JA1ABC"});
  steps.push_back({keys::tab});
  steps.push_back({keys::tab});
  run();
  EXPECT_EQ(std::string(k.entry.undo[undo_depth - 1].rec.get(f_call)), "JA1ABC");
  EXPECT_EQ(std::string(k.entry.undo[undo_depth - 2].rec.get(f_call)), "");
  EXPECT_EQ(text(0, f_call), "      ");
}

TEST(entry_pages, the_undo_list_gives_back_a_page_or_a_call) {
  struct row {
    const char* name;
    std::string keys;  // in the list
    const char* call;  // on the page afterwards
    const char* portable;
    bool terminal = false;  // keys are a terminal's bytes, through the decoder
  } rows[] = {
      {"RETURN takes the newest undo entry, whole", keys::ret, "JA1ABC", "3  "},
      {"down twice then RETURN takes the second call of the history", keys::down + keys::down + keys::ret,
       "JA2XYZ", "   "},
      {"ESC changes nothing", keys::esc, "      ", "   "},
      {"xterm down down return", "\e[B\e[B\r", "JA2XYZ", "   ", true},
      {"kitty down and return", "\e[1;1:1B\e[1;1:3B\e[13u", "JA1ABC", "   ", true},
      {"xterm down up return", "\e[B\e[A\r", "JA1ABC", "3  ", true},
      {"a lone escape", "\e", "      ", "   ", true},
  };
  for (const row& rw : rows) {
    SCOPED_TRACE(rw.name);
    entryworld w;
    w.configure();
    std::vector<std::string> list;
    w.steps.push_back({"JA2XYZ"});
    w.steps.push_back({keys::fn(1)});
    w.steps.push_back({"\x19" + keys::esc});  // CTRL+Y empties the call
    w.steps.push_back({"JA1ABC"});
    w.steps.push_back({"3" + keys::tab});
    w.steps.push_back({keys::down, shiftbit::shift});
    auto look = [&] {
      int top = w.k.cfg.listtop;  // the first item row under the title
      for (int r = top; r < top + 8; ++r) list.push_back(w.cells(1, r, 18));
    };
    w.steps.push_back(rw.terminal ? typed(rw.keys, look) : step{rw.keys, 0, look});
    w.run();
    EXPECT_EQ(w.text(0, f_call), rw.call);
    EXPECT_EQ(w.text(0, f_portable), rw.portable);
    // Eight rows with the bar on the middle one: undo entries 4 .. 1, then the history.
    const std::vector<std::string> want = {
        utf(u8" 4.Undo ------    "), utf(u8" 3.Undo ------    "), utf(u8" 2.Undo ------    "),
        utf(u8" 1.Undo JA1ABC    "), utf(u8" 1.履歴 JA1ABC    "), utf(u8" 2.履歴 JA2XYZ    "),
        utf(u8" 3.履歴 ------    "), utf(u8" 4.履歴 ------    ")};
    EXPECT_EQ(list, want);
  }
}

TEST(entry_pages, history_keeps_sixteen_different_calls_newest_first) {
  testkob t;
  for (int i = 0; i < 20; ++i) history_add(t.k, "JA" + std::to_string(i % 18) + "AA");
  history_add(t.k, "JA5AA");
  history_add(t.k, "      ");
  EXPECT_EQ(std::string(t.k.entry.history[0].data()), "JA1AA ");  // the 20th call, i = 19
  EXPECT_EQ(std::string(t.k.entry.history[1].data()), "JA0AA ");
  EXPECT_EQ(std::string(t.k.entry.history[15].data()), "JA4AA ");  // JA2AA and JA3AA dropped out
}

TEST_F(entryfixture, roll_keys_go_round_the_twelve_pages_and_keep_each_page) {
  configure();
  int after_up = -1, after_down = -1;
  uint8_t letter_l = 0, letter_a = 0;
  steps.push_back({"JA1ABC"});
  steps.push_back({keys::rollup});
  steps.push_back({keys::rolldown, 0, [&] {
                     after_up = k.entry.page;
                     letter_l = tm.attr(48 + 22, k.cfg.nop - 1);
                     letter_a = tm.attr(48, k.cfg.nop - 1);
                   }});
  steps.push_back({"", 0, [&] { after_down = k.entry.page; }});
  run();
  EXPECT_EQ(after_up, 11);
  EXPECT_EQ(letter_l, attr_reverse_white);
  EXPECT_EQ(letter_a, attr_white);  // page Ａ holds a call
  EXPECT_EQ(tm.attr(48 + 2, k.cfg.nop - 1), attr_black);
  EXPECT_EQ(after_down, 0);
  EXPECT_EQ(text(0, f_call), "JA1ABC");
  EXPECT_EQ(current_field(), f_portable);  // each page keeps its own current field
}

TEST_F(entryfixture, a_click_on_a_page_letter_makes_that_page_current) {
  configure("MSP=2\r\n");
  steps.push_back(click(k.cfg.nop, 48 + 2 * 2 + 1));
  int page = -1;
  steps.push_back({"", 0, [&] { page = k.entry.page; }});
  run();
  EXPECT_EQ(page, 2);
}

TEST_F(entryfixture, the_status_row_shows_number_score_title_letters_and_pg) {
  configure("", logline("JA2XYZ"));
  std::string row;
  steps.push_back({"", 0, [&] { row = tm.row(k.cfg.nop - 1); }});
  run();
  // One contact of one point with one multiplier: 1 x 1 = 1.
  EXPECT_EQ(row, utf(u8"  No.2     1×1=1         【ＱＳＯデータ入力】  ＡＢＣＤＥＦＧＨＩＪＫＬＰＧ　Ｈ"));
  EXPECT_EQ(tm.attr(72, k.cfg.nop - 1), attr_yellow);
}

}  // namespace
}  // namespace kob

namespace kob {
namespace {

TEST(entry_pages, csd_auto_marks_by_call_number_ccc_and_mmd) {
  struct row {
    const char* call;
    const char* rcvd;
    int ccc, mmd;
    const char* csd;
  } rows[] = {
      {"      ", "13M", 2, 4, "D"},   // no call
      {"JA1ABC", "   ", 2, 4, "S"},   // a number counts and is missing
      {"JA1ABC", "   ", 1, 4, "S"},
      {"JA1ABC", "   ", 0, 4, "C"},   // CCC=0: no number needed
      {"JA1ABC", "   ", 2, 7, "C"},   // the multiplier comes from the call
      {"JA1ABC", "   ", 2, 8, "C"},
      {"JA1ABC", "   ", 2, 9, "C"},
      {"JA1ABC", "   ", 2, 6, "S"},
      {"JA1ABC", "13M", 2, 4, "C"},
  };
  for (const row& rw : rows) {
    SCOPED_TRACE(std::string(rw.call) + "|" + rw.rcvd + "|CCC=" + std::to_string(rw.ccc) +
                 "|MMD=" + std::to_string(rw.mmd));
    testing::testkob t;
    t.k.cfg.ccc = static_cast<int16_t>(rw.ccc);
    t.k.cfg.mmd = static_cast<int16_t>(rw.mmd);
    logrec r;
    r.set(f_call, rw.call);
    r.set(f_rcvdno, rw.rcvd);
    r.set(f_csd, "X");
    csd_auto(t.k, r);
    EXPECT_EQ(r.get(f_csd), rw.csd);
  }
}

}  // namespace
}  // namespace kob
