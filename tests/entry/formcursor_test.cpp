// The terminal's cursor in the forms of several fields: the HOME memo form, the F11 defaults
// form and its palette screen, opened by the bytes a terminal sends.
#include <gtest/gtest.h>

#include "entryfixture.h"

namespace kob::testing {
namespace {

struct seen {
  bool shown = false;
  int col = -1, row = -1, top = -1;
};

TEST(form_cursor, the_field_being_edited_shows_the_cursor_shaped_by_insert_or_overwrite) {
  struct row {
    const char* name;
    const char* cfg;
    std::vector<std::string> open;  // the keys that open the form, one wait each
    int col, row;                   // the first field's first cell
    std::string close;
  } rows[] = {
      {"HOME memo form", "", {"\e[1~"}, 17, 12, "\e"},
      {"F11 defaults form", "", {"\e[1;2P"}, 21, 5, "\e"},
      {"F11 then SHIFT+HOME palette", "PAS=1\r\n", {"\e[1;2P", "\e[1;2H"}, 22, 4, "\eOP\e"},
  };
  for (const row& rw : rows) {
    SCOPED_TRACE(rw.name);
    entryworld w;
    w.configure(rw.cfg);
    seen over, ins, second, after;
    auto look = [&w](seen& s) {
      return [&w, &s] {
        const cursorstate& c = w.tm.m.scr.cursor;
        s = {c.shown, c.col, c.row, c.top};
      };
    };
    for (const std::string& key : rw.open) w.steps.push_back(typed(key));
    w.steps.push_back(typed(""));
    w.steps.push_back(typed("\e[2~", look(over)));
    w.steps.push_back(typed("\e[B", look(ins)));
    w.steps.push_back(typed("\e[2~"));
    w.steps.push_back(typed(rw.close, look(second)));
    w.steps.push_back(typed("", look(after)));
    w.run();
    EXPECT_TRUE(over.shown);
    EXPECT_EQ(over.col, rw.col);
    EXPECT_EQ(over.row, rw.row);
    EXPECT_EQ(over.top, 0) << "overwrite: the whole cell";
    EXPECT_TRUE(ins.shown);
    EXPECT_EQ(ins.top, 11) << "insert: the bottom rows of the cell";
    EXPECT_TRUE(second.shown) << "the next field shows it too";
    EXPECT_GT(second.row, rw.row);
    EXPECT_EQ(second.top, 0);
    EXPECT_EQ(after.col, field_x(f_call)) << "back in the entry form's call field";
    EXPECT_TRUE(after.shown);
  }
}

}  // namespace
}  // namespace kob::testing
