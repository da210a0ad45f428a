// The words beside the dupe and new-multiplier marks on the status row, typed on a terminal.
#include <gtest/gtest.h>

#include "entryfixture.h"

namespace kob {
namespace {

using namespace testing;

// Columns count from 0. The plain title 【ＱＳＯデータ入力】 is 20 cells wide and fills the slot, while 重複
// ニューマルチ takes 4 + 1 + 12 = 17.
constexpr int title_col = 26;
constexpr int title_width = 20;

TEST(entry_markwords, the_status_row_says_what_the_colours_mark) {
  struct row {
    const char* name;
    const char* cfg;
    std::vector<std::string> typed;  // then the status row's title slot is read
    const char* words;               // the slot without its blanks
    bool dupe, mult;                 // whose colour the words carry
  } rows[] = {
      {"a dupe on the band", "", {"JA1ABC\r"}, "重複", true, false},
      {"a new multiplier from the number", "", {"JA2XYZ", "\eOS", "20M\r"}, "ニューマルチ", false, true},
      {"a dupe with a new multiplier", "", {"JA1ABC", "\eOS", "20M\r"}, "重複 ニューマルチ", true, true},
      {"the contest's own word", "NMW=ニュー県\r\n", {"JA2XYZ", "\eOS", "20M\r"}, "ニュー県", false, true},
      {"a known multiplier on another call", "", {"JA2XYZ", "\eOS", "13M\r"}, "【ＱＳＯデータ入力】", false, false},
      {"the next page after the commit", "", {"JA1ABC", "\eOS", "20M\r", "\r"}, "【ＱＳＯデータ入力】", false, false},
  };
  for (const row& rw : rows) {
    SCOPED_TRACE(rw.name);
    entryworld w;
    // The one logged contact makes JA1ABC on 7 CW a dupe and 13M a known multiplier, so 20M counts
    // as new. The row's own settings follow the common ones.
    w.configure(std::string("FRQ=7\r\nMOD=CW\r\nMMD=4\r\nCCC=2\r\nMLN=11\r\nCNO=-1\r\n") + rw.cfg, logline("JA1ABC", "7", "CW", "13M"));
    for (const std::string& keys : rw.typed) w.steps.push_back(typed(keys));
    int status = w.k.cfg.nop - 1;
    std::string slot;
    std::vector<uint8_t> attrs;
    // The slot is read from inside a step, while the entry loop still runs and the status row
    // stands.
    w.steps.push_back(typed("", [&] {
      slot = w.cells(title_col, status, title_width);
      for (int c = title_col; c < title_col + title_width; ++c) attrs.push_back(w.tm.attr(c, status));
    }));
    w.run();
    // A slot of blanks alone would make substr throw, so some word must stand there.
    std::string trimmed = slot.substr(slot.find_first_not_of(' '));
    trimmed.erase(trimmed.find_last_not_of(' ') + 1);
    EXPECT_EQ(trimmed, show(rw.words));
    // This byte offset also serves as a cell index, since each leading blank is one byte and one
    // cell.
    int first = static_cast<int>(slot.find_first_not_of(' '));
    uint8_t dupe = static_cast<uint8_t>(w.k.cfg.hcd | attrbit::reverse);
    uint8_t mult = static_cast<uint8_t>(w.k.cfg.man | attrbit::reverse);
    if (rw.dupe) {
      EXPECT_EQ(attrs[first], dupe);
    }
    if (rw.mult) {
      // After a dupe the second word starts 5 cells on: four for 重複 and one blank.
      EXPECT_EQ(attrs[first + (rw.dupe ? 5 : 0)], mult);
    }
    if (!rw.dupe && !rw.mult) {
      EXPECT_EQ(attrs[0], attr_white);
    }
  }
}

}  // namespace
}  // namespace kob
