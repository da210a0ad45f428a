// The logger's own parts plugged in by kob_wire: each key reaches the screen of its subsystem,
// the shell runs in the child runner, the idle work runs, and the CW link's labels reach the
// key line. A part plugged into the wrong slot, or one that does nothing, fails here.
#include "logger/wiring.h"

#include <gtest/gtest.h>

#include "entry/entryfixture.h"

namespace kob {
namespace {

using namespace testing;

// Whether any of the screen's rows holds the text (UTF-8).
bool on_screen(const entryworld& w, const std::string& utf8) {
  return w.tm.rows(0, 24).find(utf8) != std::string::npos;
}

TEST(wiring, each_key_reaches_the_screen_of_its_part) {
  struct row {
    const char* name;
    std::string key;
    unsigned shift;
    const char8_t* shown;  // text the part's screen shows while it waits
    int escapes = 1;       // what leaves it again
  } rows[] = {
      {"F11 the defaults screen", keys::fn(11), 0, u8"デ フ ォ ル ト デ ー タ の 設 定"},
      {"F15 the correction list", keys::fn(15), 0, u8"訂正局選択"},
      {"F17 the multiplier list, after the checks' waits", keys::fn(17), 0, u8"マルチ一覧", 3},
      {"F19 the log output", keys::fn(19), 0, u8"ログ出力形式を選択して下さい"},
      {"F20 the HAMLOG append", keys::fn(20), 0, u8"コンテストデータをハムログに変換・追記します"},
      {"HOME the memo form", "\x1c" "C", 0, u8"ページメモ:"},
  };
  for (const row& rw : rows) {
    SCOPED_TRACE(rw.name);
    entryworld w;
    w.configure("", logline("JA2XYZ"));
    bool seen = false;
    w.steps.push_back({rw.key, rw.shift});
    w.steps.push_back({keys::esc, 0, [&] { seen = on_screen(w, utf(rw.shown)); }});
    for (int i = 1; i < rw.escapes; ++i) w.steps.push_back({keys::esc});
    try {
      w.run();
    } catch (const std::runtime_error& e) {
      ADD_FAILURE() << e.what() << "\n" << w.tm.rows(0, 24);
    }
    EXPECT_TRUE(seen) << w.tm.rows(0, 24);
  }
}

TEST(wiring, f18_runs_the_shell_in_the_child_runner_and_takes_the_hooks_back) {
  entryworld w;
  w.tm.env.vars["SHELL"] = "/bin/bash";
  w.configure();
  w.steps.push_back({keys::fn(18)});
  w.run();
  EXPECT_EQ(w.child.ran, std::vector<std::vector<std::string>>{{"/bin/bash"}});
  EXPECT_TRUE(w.k.frame.hooks);
}

TEST(wiring, the_parts_fill_every_slot_of_the_run) {
  entryworld w;
  w.configure();
  EXPECT_NE(w.k.entrycalls, nullptr);
  EXPECT_EQ(w.k.frame.work, dynamic_cast<idlework*>(w.k.entrycalls.get()));
  EXPECT_EQ(w.k.cw.screen, dynamic_cast<cwscreen*>(w.k.entrycalls.get()));
  EXPECT_TRUE(w.k.t.hooks.idle);
  EXPECT_TRUE(w.k.t.hooks.edit);
  EXPECT_TRUE(w.k.t.mouse.tracking);
  EXPECT_TRUE(w.k.t.win.showhelp);
}

}  // namespace
}  // namespace kob
