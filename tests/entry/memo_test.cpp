// HOME: the memo form over the memo row, its page stepping and what it gives back.
#include "entry/memo.h"

#include <gtest/gtest.h>

#include "entry/pages.h"
#include "entryfixture.h"

namespace kob {
namespace {

using namespace testing;

std::string memo_text(const pagememo& m) { return std::string(m.data(), pagememo_len); }

TEST(entry_memo, page_c_edits_its_memo_and_shift_return_on_page_e_makes_e_current) {
  entryworld w;
  w.configure();
  const std::string home = "\x1c" "C";
  w.steps = {{keys::rolldown}, {keys::rolldown}, {home},
             // The page memo of Ｃ, then on to the common memo and the next page.
             {"CMEMO" + keys::ret},
             {"COMMON" + keys::rolldown},
             {keys::rolldown},
             {keys::ret, shiftbit::shift}};
  w.run();
  EXPECT_EQ(memo_text(w.k.entry.slot[2].memo), "CMEMO" + std::string(55, ' '));
  EXPECT_EQ(memo_text(w.k.entry.common), "COMMON" + std::string(54, ' '));
  EXPECT_EQ(memo_text(w.k.entry.slot[3].memo), std::string(60, ' '));
  EXPECT_EQ(w.k.entry.page, 4);
}

TEST(entry_memo, the_form_steps_through_the_pages_both_ways_and_esc_puts_the_memo_back) {
  struct row {
    const char* name;
    std::vector<std::string> keys;
    int page;             // what the form gives back
    const char* memo;     // page Ａ's memo afterwards
  } rows[] = {
      {"ROLL UP from Ａ is Ｌ", {keys::rollup, keys::esc}, 11, ""},
      {"ROLL DOWN twice, ROLL UP once", {keys::rolldown, keys::rolldown, keys::rollup, keys::esc}, 1, ""},
      {"ESC puts the typed memo back", {"TYPED" + keys::esc}, 0, ""},
      {"RETURN twice keeps it", {"KEPT" + keys::ret + keys::ret}, 0, "KEPT"},
  };
  for (const row& rw : rows) {
    SCOPED_TRACE(rw.name);
    entryworld w;
    w.configure();
    for (const std::string& key : rw.keys) w.steps.push_back({key});
    w.tm.disp.on_refresh = [&w] { w.feed(); };
    memostate s;
    w.k.t.mouse.index = -1;
    EXPECT_EQ(memo_form(w.k, s), rw.page);
    EXPECT_EQ(memo_text(w.k.entry.slot[0].memo), rw.memo + std::string(60 - std::string(rw.memo).size(), ' '));
    EXPECT_EQ(win_count(w.k.t), 0);
  }
}

TEST(entry_memo, a_click_on_pg_chooses_the_line_and_home_moves_to_the_common_memo) {
  entryworld w;
  w.configure();
  w.tm.disp.on_refresh = [&w] { w.feed(); };
  memostate s;
  // 191: the "Ｇ" of "ＰＧ" starts on the common memo.
  w.k.t.mouse.index = mouse_index_common_memo;
  w.steps = {{"ON COMMON" + keys::ret}};
  memo_form(w.k, s);
  EXPECT_EQ(memo_text(w.k.entry.common).substr(0, 9), "ON COMMON");
  // Without a click the form starts where it was left; HOME on the page memo moves on.
  w.k.t.mouse.index = mouse_index_page_memo;
  w.steps = {{"\x1c" "C"}, {"2ND" + keys::ret}};
  memo_form(w.k, s);
  EXPECT_EQ(memo_text(w.k.entry.common).substr(0, 12), "2NDCOMMON   ");
}

}  // namespace
}  // namespace kob

// The memo form fed the bytes terminals send, through the key decoder.
namespace kob {
namespace {

using namespace testing;

TEST(entry_memo_terminal, home_opens_the_form_roll_keys_step_the_pages_and_shift_return_changes_page) {
  struct row {
    const char* name;
    std::string home;                  // at the entry form, and in the form
    std::string rolldown, rollup;      // the next page, the page before
    std::string shiftret;              // SHIFT+RETURN
  } rows[] = {
      {"xterm", "\e[H", "\e[5~", "\e[6~", "\e[13;2u"},
      {"tmux and the Linux console", "\e[1~", "\e[5~", "\e[6~", "\e[13;2u"},
      {"application keypad HOME", "\eOH", "\e[5~", "\e[6~", "\e[13;2u"},
      {"modifyOtherKeys SHIFT+RETURN", "\e[7~", "\e[5~", "\e[6~", "\e[27;2;13~"},
      {"kitty, keypad keys", "\e[57423u", "\e[57421u", "\e[57422u", "\e[13;2u"},
  };
  for (const row& rw : rows) {
    SCOPED_TRACE(rw.name);
    entryworld w;
    w.configure();
    std::string form;
    int reversed = -1;  // the page letter shown in reverse
    auto look = [&] {
      form = w.tm.rows(0, 24);
      int row = w.k.cfg.memorow - 2;
      for (int p = 0; p < entry_pages; ++p)
        if (w.tm.m.scr.at(6 + 2 * p, row).attr == attr_reverse_white) reversed = p;
    };
    w.steps = {typed(rw.home),
               // Page Ａ's memo, RETURN on to the common memo; the form stays on that line as the
               // pages step Ａ, Ｂ, Ｃ, Ｄ, Ｃ; ↑ to Ｃ's page memo.
               typed("AMEMO\r"),
               typed("COMMON" + rw.rolldown),
               typed(rw.rolldown),
               typed(rw.rolldown),
               typed(rw.rollup),
               typed("\e[A"),
               typed("CMEMO"),
               // HOME moves to the common memo, where "2" writes over its first character.
               typed(rw.home),
               typed("2"),
               typed(""),
               typed(rw.shiftret, look)};
    w.run();
    EXPECT_NE(form.find(utf(u8"ページメモ:")), std::string::npos);
    EXPECT_NE(form.find("CMEMO"), std::string::npos) << "page Ｃ's memo on the form";
    EXPECT_EQ(reversed, 2);
    EXPECT_EQ(memo_text(w.k.entry.slot[0].memo), "AMEMO" + std::string(55, ' '));
    EXPECT_EQ(memo_text(w.k.entry.slot[2].memo), "CMEMO" + std::string(55, ' '));
    EXPECT_EQ(memo_text(w.k.entry.common), "2OMMON" + std::string(54, ' '));
    EXPECT_EQ(w.k.entry.page, 2);
    EXPECT_EQ(win_count(w.k.t), 0);
  }
}

TEST(entry_memo_terminal, esc_and_return_end_the_form_on_the_page_it_was_opened_on) {
  struct row {
    const char* name;
    std::vector<std::string> keys;
    int page;          // the entry loop's page afterwards
    const char* memo;  // page Ｂ's memo
  } rows[] = {
      {"ESC puts the memo back", {"TYPED", "\e"}, 0, ""},
      {"kitty's ESC puts it back", {"TYPED", "\e[27u"}, 0, ""},
      {"RETURN twice keeps it, the page stays", {"KEPT\r", "\r"}, 0, ""},
      {"plain RETURN after ROLL DOWN keeps the page", {"\e[5~", "KEPT\r", "\r"}, 0, "KEPT"},
  };
  for (const row& rw : rows) {
    SCOPED_TRACE(rw.name);
    entryworld w;
    w.configure();
    w.steps.push_back(typed("\e[1~"));
    for (const std::string& key : rw.keys) w.steps.push_back(typed(key));
    w.run();
    EXPECT_EQ(w.k.entry.page, rw.page);
    EXPECT_EQ(memo_text(w.k.entry.slot[1].memo), rw.memo + std::string(60 - std::string(rw.memo).size(), ' '));
    EXPECT_EQ(win_count(w.k.t), 0);
  }
}

}  // namespace
}  // namespace kob
