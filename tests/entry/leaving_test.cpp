// What leaving a field does: the time stamp by TFG=, the worked-before list, the lookups, the code by JCC=.
#include <gtest/gtest.h>

#include "entry/pages.h"
#include "entryfixture.h"
#include "term/sjtext.h"

namespace kob {
namespace {

using namespace testing;

TEST(entry_leaving, tfg_decides_whether_a_second_leave_stamps_again) {
  struct row {
    int tfg;
    const char* minute;
  } rows[] = {{0, "00"}, {1, "05"}};
  for (const row& rw : rows) {
    SCOPED_TRACE(rw.tfg);
    entryworld w;
    w.configure("TFG=" + std::to_string(rw.tfg) + "\r\n");
    w.steps.push_back({"JA1AB" + keys::ret});
    w.steps.push_back({keys::fn(1), 0, [&] { w.tm.clk.advance_ms(5 * 60 * 1000); }});
    w.steps.push_back({keys::ret});
    w.run();
    EXPECT_EQ(w.text(0, f_hour), "12");
    EXPECT_EQ(w.text(0, f_minute), rw.minute);
  }
}

TEST_F(entryfixture, the_same_call_on_the_same_band_blinks_in_the_worked_before_area) {
  configure("FRQ=7\r\nMOD=CW\r\nHCD=3\r\n", logline("JA1ABC", "14") + logline("JA1ABC", "7"));
  steps.push_back({"JA1ABC"});
  run();
  int bottom = k.cfg.hcp - 1 + k.cfg.hch - 1;
  EXPECT_EQ(tm.row(bottom).substr(0, 12), "    2 JA1ABC");
  EXPECT_EQ(tm.attr(1, bottom), static_cast<uint8_t>(k.cfg.hcd | attrbit::blink));
  EXPECT_EQ(tm.row(bottom - 1).substr(0, 12), "    1 JA1ABC");
  EXPECT_EQ(tm.attr(1, bottom - 1) & attrbit::blink, 0);
}

TEST(entry_leaving, the_lookups_run_where_the_keys_say) {
  struct row {
    const char* name;
    std::vector<std::string> keys;
    unsigned shift;  // held for the last key
    const char* calls;  // lookups in order: h HAMLOG, u user list
  } rows[] = {
      {"RETURN from the call goes to the portable field: HAMLOG only", {"JA1AB" + keys::ret}, 0, "h"},
      {"down from the call passes the portable field: both", {"JA1AB" + keys::down}, 0, "hu"},
      {"leaving the portable field: the user list", {"JA1ABC", keys::ret}, 0, "hu"},
      {"left from the portable field: no user list", {"JA1ABC", keys::left}, 0, "h"},
      {"SHIFT+RETURN in the portable field: no lookup", {"JA1ABC", keys::ret}, shiftbit::shift, "h"},
  };
  for (const row& rw : rows) {
    SCOPED_TRACE(rw.name);
    entryworld w;
    w.configure();
    std::string calls;
    w.spy().on.hamlog_lookup = [&](logrec&) { calls += "h"; };
    w.spy().on.user_lookup = [&](logrec& r) {
      calls += "u";
      r.set(f_qth, "FROM THE LIST");
    };
    w.k.pages[kobctx::defaults_page].set(f_grid, "PM95  ");
    for (size_t i = 0; i < rw.keys.size(); ++i) {
      std::function<void()> typed_grid;
      if (i == 0) typed_grid = [&w] { w.page(0).set(f_grid, "QM05  "); };
      w.steps.push_back({rw.keys[i], i + 1 == rw.keys.size() ? rw.shift : 0u, typed_grid});
    }
    w.run();
    EXPECT_EQ(calls, rw.calls);
    // SHIFT+RETURN takes the grid locator back from the defaults entry; other keys keep the typed one.
    EXPECT_EQ(w.text(0, f_grid), rw.shift ? "PM95  " : "QM05  ");
  }
}

// The user list as the lookup reads it: name, code and QTH of a call, each put only into a
// blank field.
struct liststation {
  const char *call, *name, *code, *qth;
};
constexpr liststation user_list[] = {
    {"JA1ABC", "TARO", "100110", "MEGURO"},
    {"JP1LRT", "AKIRA", "1015", "KOKUBUNJI"},
};

void list_lookup(const cfgdata& c, logrec& r) {
  for (const liststation& s : user_list) {
    if (r.get(f_call) != padcopy(s.call, 6)) continue;
    for (auto [f, text] : {std::pair{f_name, s.name}, {f_code, s.code}, {f_qth, s.qth}})
      if (field_blank(r.get(f))) r.set(f, padcopy(text, field_stored(c, f)));
  }
}

// F1, CTRL+Y and another call: what the lookup filled for the first call is filled again for
// the new one, or cleared; what the operator typed or left alone for the same call stays.
TEST(entry_leaving, a_retyped_call_takes_back_what_the_lookup_filled_for_the_old_one) {
  const std::string f1 = "\eOP", f7 = "\e[18~", ctrl_y = "\x19";
  struct row {
    const char* name;
    std::vector<std::string> bursts;  // after JA1ABC, RETURN, RETURN
    const char *qra, *code, *qth;
  } rows[] = {
      {"a station in the list", {f1 + ctrl_y + "JP1LRT\r\r"}, "AKIRA", "1015", "KOKUBUNJI"},
      {"a station not in it", {f1 + ctrl_y + "JA9ZZZ\r\r"}, "", "", ""},
      {"a name typed stays", {f7 + ctrl_y + "KEN\r", f1 + ctrl_y + "JA9ZZZ\r\r"}, "KEN", "", ""},
      {"a QTH typed stays, the name is the new one's",
       {"\e[19~" + ctrl_y + "TACHIKAWA\r", f1 + ctrl_y + "JP1LRT\r\r"}, "AKIRA", "1015", "TACHIKAWA"},
      {"the same call again keeps it all", {f1 + ctrl_y + "JA1ABC\r\r"}, "TARO", "100110", "MEGURO"},
      {"the call left by F4: the lookup runs at once", {f1 + ctrl_y + "JP1LRT\eOS"}, "AKIRA", "1015",
       "KOKUBUNJI"},
  };
  for (const row& rw : rows) {
    SCOPED_TRACE(rw.name);
    entryworld w;
    w.configure();
    w.spy().on.user_lookup = [&w](logrec& r) { list_lookup(w.k.cfg, r); };
    w.steps.push_back(typed("JA1ABC\r\r"));
    for (const std::string& b : rw.bursts) w.steps.push_back(typed(b));
    w.run();
    EXPECT_EQ(rtrimmed(w.text(0, f_name)), rw.qra);
    EXPECT_EQ(rtrimmed(w.text(0, f_code)), rw.code);
    EXPECT_EQ(rtrimmed(w.text(0, f_qth)), rw.qth);
    EXPECT_EQ(rtrimmed(w.shown(f_name)), rw.qra) << "the page shows it";
  }
}

TEST(entry_leaving, jcc_takes_the_code_from_the_multiplier) {
  struct row {
    const char* name;
    const char* cfg;
    const char* code_before;
    const char* code;
    const char* qth;
    int lookups;
  } rows[] = {
      {"JCC=0: nothing", "JCC=0\r\n", "      ", "      ", "OLD QTH", 0},
      {"JCC=1 with a blank code: the multiplier", "JCC=1\r\n", "      ", "13    ", "OLD QTH", 1},
      {"JCC=1 with a code typed: it stays", "JCC=1\r\n", "1001  ", "1001  ", "OLD QTH", 0},
      {"JCC=2: replaced, the QTH blanked and read again", "JCC=2\r\n", "1001  ", "13    ", "", 1},
      {"JCC=1 through the conversion table", "JCC=1\r\nCNV=STRT\r\n13      100105\r\n", "      ", "100105",
       "OLD QTH", 1},
  };
  for (const row& rw : rows) {
    SCOPED_TRACE(rw.name);
    entryworld w;
    w.configure(std::string("MMD=4\r\nCNO=-1\r\nMLN=11\r\n") + rw.cfg);
    int lookups = 0;
    std::string qth_seen;
    w.spy().on.qth_lookup = [&](logrec& r) {
      ++lookups;
      qth_seen = rtrimmed(r.get(f_qth));
    };
    w.k.pages[kobctx::defaults_page].set(f_code, rw.code_before);
    w.k.pages[kobctx::defaults_page].set(f_qth, padcopy("OLD QTH", 28));
    w.steps.push_back({"JA1ABC"});
    w.steps.push_back({keys::fn(4)});
    w.steps.push_back({"13M" + keys::ret});
    w.run();
    EXPECT_EQ(w.text(0, f_code), rw.code);
    EXPECT_EQ(lookups, rw.lookups);
    if (lookups) {
      EXPECT_EQ(qth_seen, rw.qth);
    }
  }
}

}  // namespace
}  // namespace kob
