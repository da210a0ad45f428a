// Test fixture for the entry loop: a station directory, a configuration, and keys fed in steps.
#pragma once
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "entry/fields.h"
#include "entry/kobinput.h"
#include "logger/cfgsetup.h"
#include "frame/screenframe.h"
#include "logger/startup.h"
#include "logger/wiring.h"
#include "partspy.h"
#include "platform/testing/fakechild.h"
#include "logstore/logfile.h"
#include "logstore/logline.h"
#include "support/contact.h"
#include "support/exits.h"
#include "support/tempdir.h"
#include "support/text.h"

namespace kob::testing {

// Keys with the console's key table installed, as the line editor reads them.
namespace keys {
inline std::string fn(int n) { return std::string("\x1c") + static_cast<char>('a' + n - 1); }
inline const std::string rollup = "\x1cU", rolldown = "\x1cS", help = "\x1cH";
inline const std::string ret = "\r", esc = "\x1b", tab = "\t", stop = "\x03";
inline const std::string down = "\x0a", up = "\x0b", right = "\x0c", left = "\x0e";
}  // namespace keys

// One wait of the loop: check runs while the program waits, then the keys come with the shift
// bits held until the next step; the next step is typed once the keys of this one are read.
struct step {
  std::string keys;
  unsigned shift;
  std::function<void()> check;
  std::vector<mousestate> mouse;  // a click instead of keys
  bool terminal = false;          // keys are the bytes a terminal sends, for the real decoder
  step(std::string k, unsigned s = 0, std::function<void()> c = {}, std::vector<mousestate> m = {})
      : keys(std::move(k)), shift(s), check(std::move(c)), mouse(std::move(m)) {}
};

// A step typed on a terminal: bytes such as "\e[B" go through the key decoder.
inline step typed(std::string bytes, std::function<void()> check = {}) {
  step s(std::move(bytes), 0, std::move(check));
  s.terminal = true;
  return s;
}

struct entryworld {
  fakechild child;  // what F18 would run
  testkob t;
  kobctx& k = t.k;
  testmachine& tm = t.tm;
  tempdir dir;
  std::deque<step> steps;
  int refreshes = 0;

  // The log file is KOB_LOG.TXT in the directory; lines are further configuration lines.
  void configure(std::string_view lines = "", std::string_view logbytes = {}) {
    tm.env.vars["KOB_DIR"] = dir.path;
    if (!logbytes.empty()) dir.write("KOB_LOG.TXT", logbytes);
    dir.write("KOB.CFG", "HLT=" + dir.path + "KOB_LOG.TXT\r\n" + std::string(lines));
    k.progpath = dir.path + "kob";
    char prog[] = "kob";
    char* argv[] = {prog};
    cfg_setup(k, 1, argv, k.pages);
    layout_switch(k, 0);
    logload(k);
    k.m.con.write("\x1b*");
    frame_titles(k);
    kob_wire(k, child);
    hooks_install(k);
  }

  // The parts with slots a test replaces (spy().on.pack = ...); the others stay the logger's own.
  partspy& spy() {
    if (!spied) spied = &static_cast<partspy&>(kob_plug(k, std::make_unique<partspy>(k, child)));
    return *spied;
  }
  partspy* spied = nullptr;

  // Runs the loop over the steps, then STOP and choice 2.
  void run() {
    steps.push_back({keys::stop});
    steps.push_back({"2"});
    tm.disp.on_refresh = [this] { feed(); };
    kobinput(k);
    tm.disp.on_refresh = nullptr;
  }
  void feed() {
    if (++refreshes > 100000) throw std::runtime_error("the entry loop went on after its steps");
    if (tm.keys.pending() > 0 || steps.empty() || tm.clk.monotonic_ms() < quiet_until) return;
    step s = std::move(steps.front());
    steps.pop_front();
    if (s.check) s.check();
    tm.keys.set_shift(s.shift);
    for (const mousestate& m : s.mouse) tm.mse.push(m);
    if (s.terminal) tm.keys.type(s.keys);
    else tm.keys.push(s.keys);
  }

  // A step that lets the loop wait without keys for that long (the idle service runs meanwhile).
  step quiet(uint64_t ms) {
    return step("", 0, [this, ms] { quiet_until = tm.clk.monotonic_ms() + ms; });
  }
  uint64_t quiet_until = 0;

  // A left click on the cell (row from 1, column from 0), released at once.
  static step click(int row, int col) {
    int x = col * 8 + 3, y = (row - 1) * 16 + 5;
    return step("", 0, {}, {mousestate{true, false, x, y}, mousestate{false, false, x, y}});
  }

  logrec& page(int p) { return k.pages[p]; }
  std::string text(int p, int f) { return std::string(k.pages[p].get(f)); }
  int current_field() const { return k.entry.slot[k.entry.page].field; }
  // Screen cells as UTF-8, double-byte characters once.
  std::string cells(int col, int row, int n) const {
    std::string sj;
    for (int c = col; c < col + n && c < screen_cols; ++c) {
      const cell& x = tm.m.scr.at(c, row);
      if (x.part == half::right) continue;
      if (x.part == half::left) sj += static_cast<char>(x.code >> 8);
      sj += static_cast<char>(x.code & 0xFF);
    }
    return show(sj);
  }
  // A field as the screen shows it.
  std::string shown(int f) const { return cells(field_x(f), field_y(k.cfg, f), entry_form[f].shown); }
  std::string logfile() const { return dir.read("KOB_LOG.TXT"); }
};

struct entryfixture : ::testing::Test, entryworld {};

// One record of the log file in its 202 bytes, with the fields that matter here.
inline std::string logline(std::string_view call, std::string_view freq = "7", std::string_view mode = "CW",
                           std::string_view rcvd = "13M", std::string_view csd = "C") {
  logrec r = testing::contact(call, freq, mode, rcvd, csd);
  r.set(f_year, "26");
  r.set(f_month, "12");
  r.set(f_day, "19");
  r.set(f_hour, "10");
  r.set(f_minute, "30");
  std::string line = logrec_toline(r, 11);
  line.pop_back();
  return line + "\r\n";
}

}  // namespace kob::testing
