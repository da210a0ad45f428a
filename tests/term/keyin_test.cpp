// The key waits: hooks before every poll, the abort value, presenting the screen, no spinning.
#include "term/keyin.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/testing/fakes.h"
#include "term/term.h"

namespace kob {
namespace {

struct keyin : ::testing::Test {
  testing::testmachine tm;
  term t{tm.m};
};

// A fresh machine for each row of a table.
struct waitrig {
  testing::testmachine tm;
  term t{tm.m};
  wakeup_source src;
};

TEST_F(keyin, getkey_runs_the_idle_hook_until_a_key_comes) {
  int idles = 0;
  t.hooks.idle = [&] { ++idles; };
  tm.keys.on_empty = [&] {
    if (tm.keys.empty_polls() == 3) tm.keys.push("x");
  };
  EXPECT_EQ(getkey(t), 'x');
  EXPECT_EQ(idles, 4);
  EXPECT_EQ(tm.disp.refreshes, 3) << "the screen is presented before each wait, not before a key already there";
}

// Keys typed ahead are all taken before the screen goes out: the frame shows them done, at once.
TEST_F(keyin, keys_typed_ahead_are_taken_before_the_screen_is_presented) {
  tm.keys.push("abc");
  std::string got;
  for (int i = 0; i < 3; ++i) got += static_cast<char>(getkey(t));
  EXPECT_EQ(got, "abc");
  EXPECT_EQ(tm.disp.refreshes, 0);
  tm.keys.on_empty = [&] { tm.keys.push("d"); };
  EXPECT_EQ(getkey(t), 'd');
  EXPECT_EQ(tm.disp.refreshes, 1) << "presented once nothing waits";
}

TEST_F(keyin, pollkey_is_one_poll_and_gives_0_when_nothing_waits) {
  int idles = 0;
  t.hooks.idle = [&] { ++idles; };
  EXPECT_EQ(pollkey(t), 0);
  tm.keys.push("\x1b");
  EXPECT_EQ(pollkey(t), 27);
  EXPECT_EQ(idles, 2);
  EXPECT_EQ(tm.keys.empty_polls(), 1u);
}

TEST_F(keyin, editkey_runs_the_edit_hook_and_not_the_idle_hook) {
  int idles = 0, edits = 0;
  t.hooks.idle = [&] { ++idles; };
  t.hooks.edit = [&] {
    ++edits;
    return 0;
  };
  tm.keys.on_empty = [&] {
    if (tm.keys.empty_polls() == 2) tm.keys.push("a");
  };
  EXPECT_EQ(editkey(t), 'a');
  EXPECT_EQ(edits, 3);
  EXPECT_EQ(idles, 0);
  EXPECT_EQ(t.hooks.abort, 0);
}

TEST_F(keyin, a_nonzero_edit_hook_result_is_the_abort_value) {
  struct row {
    const char* name;
    int hook;
  } rows[] = {{"mouse field", -1}, {"page", -2}, {"RETURN by right button", 13}, {"help", 72}};
  for (auto& r : rows) {
    SCOPED_TRACE(r.name);
    tm.keys.push("z");
    t.hooks.edit = [&] { return r.hook; };
    EXPECT_EQ(editkey(t), 0);
    EXPECT_EQ(t.hooks.abort, r.hook);
    EXPECT_EQ(tm.keys.pending(), 1u) << "the key stays for the next read";
    t.hooks.edit = nullptr;
    EXPECT_EQ(editkey(t), 'z');
    EXPECT_EQ(t.hooks.abort, 0) << "without a hook the abort value is 0";
  }
}

// The waits sleep until the next thing is due, and input ends a sleep at once.
TEST(keywait, sleeps_until_the_next_thing_is_due) {
  struct row {
    const char* name;
    std::function<void(waitrig&)> setup;
    uint64_t key_at;  // the key arrives then
    std::vector<int> waits;
  };
  const row rows[] = {
      {"no hook and nothing due: one sleep until the key", [](waitrig&) {}, 5000, {-1}},
      {"the idle hook: to each calendar second",
       [](waitrig& f) {
         f.tm.clk.advance_ms(250);
         f.t.hooks.idle = [] {};
       },
       2500, {750, 1000, 1000}},
      {"a frame held back by the frame rate",
       [](waitrig& f) { f.tm.disp.due_ms = 16; }, 100, {16, -1}},
      {"a due time of a part of the program, served by the idle hook",
       [](waitrig& f) {
         f.t.hooks.idle = [] {};
         f.src = wakeup_source(f.tm.m.wake, f.tm.m.wake.add_due([&f] {
           return f.tm.clk.monotonic_ms() < 300 ? 300 : no_due;
         }));
       },
       400, {300, 700}},
      {"no hook: a part's due time passed does not end the sleep, nothing would serve it",
       [](waitrig& f) {
         f.src = wakeup_source(f.tm.m.wake, f.tm.m.wake.add_due([] { return uint64_t{0}; }));
         f.tm.keys.on_empty = [&f] {
           if (f.tm.keys.empty_polls() > 100) f.tm.keys.push("x");  // a spin: never hang
         };
       },
       400, {-1}},
      {"a shift key pressed ends the sleep",
       [](waitrig& f) { f.tm.keys.shift_at(40, shiftbit::shift); }, 90, {-1, -1}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    waitrig f;
    r.setup(f);
    f.tm.disp.on_refresh = [&f] {
      if (f.tm.clk.monotonic_ms() >= f.tm.disp.due_ms) f.tm.disp.due_ms = no_due;
    };
    f.tm.keys.push_at(r.key_at, "k");
    EXPECT_EQ(getkey(f.t), 'k');
    EXPECT_EQ(f.tm.clk.monotonic_ms(), r.key_at);
    EXPECT_EQ(f.tm.keys.waits, r.waits);
  }
}

TEST_F(keyin, editkey_sleeps_as_getkey_does) {
  int edits = 0;
  t.hooks.edit = [&] { return ++edits, 0; };
  tm.keys.push_at(3200, "e");
  EXPECT_EQ(editkey(t), 'e');
  EXPECT_EQ(edits, 4) << "once on entry and once on each second";
  EXPECT_EQ(tm.keys.waits, (std::vector<int>{1000, 1000, 1000, 1000}));
}

TEST_F(keyin, shiftstate_masks_the_console_bits) {
  tm.keys.set_shift(shiftbit::shift | shiftbit::ctrl | shiftbit::kana);
  EXPECT_EQ(shiftstate(t, 1), 1u);
  EXPECT_EQ(shiftstate(t, 8), 0u);
  EXPECT_EQ(shiftstate(t, 9), 1u);
  EXPECT_EQ(shiftstate(t, 16), 16u);
}

TEST_F(keyin, keytable_install_keeps_the_bottom_row_and_restores_the_table) {
  tm.m.scr.put_single(3, 24, 'K', attr_cyan);
  keytable_save save;
  keytable_install(t, true, save);
  EXPECT_TRUE(tm.keys.keytable());
  tm.m.scr.put_single(3, 24, 'X', attr_white);
  keytable_install(t, false, save);
  EXPECT_FALSE(tm.keys.keytable());
  EXPECT_EQ(tm.m.scr.at(3, 24).code, 'K');
  EXPECT_EQ(tm.m.scr.at(3, 24).attr, attr_cyan);
  keytable_install(t, false, save);
  EXPECT_FALSE(tm.keys.keytable()) << "a second restore changes nothing";
}

}  // namespace
}  // namespace kob
