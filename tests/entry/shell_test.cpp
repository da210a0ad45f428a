// F18: what runs, and the screen, hooks and graphics banks around the child.
#include "entry/shell.h"

#include <gtest/gtest.h>

#include "entry/pages.h"
#include "term/mouse.h"
#include "entryfixture.h"

namespace kob {
namespace {

using namespace testing;

TEST(entry_shell, the_command_comes_from_the_click_comspec_or_shell) {
  struct row {
    const char* name;
    std::map<std::string, std::string> env;
    int clicked;
    std::vector<std::string> want;
  } rows[] = {
      {"SHELL", {{"SHELL", "/bin/bash"}}, -1, {"/bin/bash"}},
      {"COMSPEC first", {{"SHELL", "/bin/bash"}, {"COMSPEC", "/usr/bin/zsh"}}, -1, {"/usr/bin/zsh"}},
      {"neither", {}, -1, {"/bin/sh"}},
      {"an empty SHELL", {{"SHELL", ""}}, -1, {"/bin/sh"}},
      {"the clock's date", {{"SHELL", "/bin/bash"}}, mouse_index_date, {"date"}},
      {"the clock's time", {{"SHELL", "/bin/bash"}}, mouse_index_time, {"date", "+%H:%M:%S"}},
  };
  for (const row& rw : rows) {
    SCOPED_TRACE(rw.name);
    mapenv env;
    env.vars = rw.env;
    EXPECT_EQ(shell_command(env, rw.clicked), rw.want);
  }
}

// Records what it ran and how the logger stood while it ran.
struct recordchild : childrunner {
  kobctx& k;
  std::vector<std::string> ran;
  bool pause = false, hooks = true;
  int showbank = -1;
  unsigned buttons = 0;
  explicit recordchild(kobctx& c) : k(c) {}
  int run(const std::vector<std::string>& argv, bool p) override {
    buttons = mouse_buttons(k.t);
    ran = argv;
    pause = p;
    hooks = k.frame.hooks;
    showbank = k.m.gr.showbank();
    return 0;
  }
};

TEST(entry_shell, the_child_runs_on_a_cleared_screen_without_hooks_and_everything_comes_back) {
  entryworld w;
  w.tm.env.vars["SHELL"] = "/bin/bash";
  w.configure();
  page_show(w.k);
  std::string before = w.tm.rows(0, 24);
  recordchild child(w.k);
  w.k.t.mouse.index = -1;
  shell(w.k, child, [&w](bool on) { on ? hooks_install(w.k) : hooks_remove(w.k); });
  EXPECT_EQ(child.ran, std::vector<std::string>{"/bin/bash"});
  EXPECT_FALSE(child.pause);
  EXPECT_FALSE(child.hooks);
  EXPECT_EQ(child.showbank, 0);
  EXPECT_TRUE(w.k.frame.hooks);
  EXPECT_EQ(w.k.m.gr.showbank(), 1);
  EXPECT_EQ(w.tm.rows(0, 24), before);

  w.k.t.mouse.index = mouse_index_date;
  shell(w.k, child, [&w](bool on) { on ? hooks_install(w.k) : hooks_remove(w.k); });
  EXPECT_EQ(child.ran, std::vector<std::string>{"date"});
  EXPECT_TRUE(child.pause);
}

// The click on the clock is still down when F18 comes: its release is the logger's before the
// child starts, and whatever the buttons did while the child ran, they are up afterwards.
TEST(entry_shell, the_click_that_ran_the_clock_command_is_released_before_and_up_after) {
  struct row {
    const char* name;
    int downs;           // reports with the left button down before its release; the last stays
    bool released;       // whether the release comes at all
    unsigned in_child;   // the buttons the child's run finds
  } rows[] = {
      {"released two reads later", 2, true, 0},
      {"released at once", 0, true, 0},
      {"held past the wait", 1, false, mousebit::left},
  };
  for (const row& rw : rows) {
    SCOPED_TRACE(rw.name);
    entryworld w;
    w.configure();
    mousestate down{true, false, 100, 8}, up{false, false, 100, 8};
    for (int i = 0; i < rw.downs; ++i) w.tm.mse.push(down);
    if (rw.released) w.tm.mse.push(up);
    w.k.t.mouse.lastbuttons = mousebit::left;
    w.k.t.mouse.index = mouse_index_date;
    recordchild child(w.k);
    shell(w.k, child, [&w](bool on) { on ? hooks_install(w.k) : hooks_remove(w.k); });
    EXPECT_EQ(child.buttons, rw.in_child);
    EXPECT_EQ(w.tm.mse.releases, 1);
    EXPECT_EQ(mouse_buttons(w.k.t), 0u) << "the next click is a new press";
    EXPECT_EQ(w.k.t.mouse.lastbuttons, 0u);
  }
}

}  // namespace
}  // namespace kob
