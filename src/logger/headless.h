// The logger run from a script, without a screen (kob --export, kob --hamlog-reindex): the devices
// of such a run and its messages to the shell.
#pragma once
#include <string_view>
#include <vector>

#include "entry/kobctx.h"
#include "logstore/logfile.h"

#include "platform/machine.h"
#include "platform/realdevices.h"

namespace kob {

// No keys, no mouse, nothing shown, the real clock.
struct nokeys : keyboard {
  int poll(int) override { return -1; }
  unsigned shiftstate() override { return 0; }
  bool helpdown() override { return false; }
  void keytable(bool) override {}
  bool keytable() const override { return false; }
};
struct nomouse : mouse {
  void enable(bool) override {}
  mousestate state() override { return {}; }
  void release() override {}
};
struct nobuzzer : buzzer {
  void on() override {}
  void off() override {}
  void play(const soundpattern&) override {}
};
struct nodisplay : display {
  void refresh() override {}
};

struct headless {
  sysenv env;
  realclock clk{env};
  nokeys kbd;
  nomouse mse;
  nobuzzer bz;
  nodisplay disp;
  machine m{devices{kbd, mse, clk, bz, disp, env}};
};

// The station's configuration files (args: the program and the further files of the command
// line) and its log, read as the logger reads them at start; a failure ends through fatal.
void headless_station(kobctx& k, std::vector<char*>& args);
// The same for a run over every record (an export): the log read with one read into records,
// checked as the load at start checks it; the dupetable is loaded from them only with dupes (a
// run without leaves the log's count and entries empty).
void headless_records(kobctx& k, std::vector<char*>& args, bool dupes, logimage& records);

// A message for the shell on standard error: escape sequences of the screen left out, UTF-8, one
// line end, after "kob: ".
void to_stderr(std::string_view sjis);
// The same on standard output, without the program's name.
void to_stdout(std::string_view sjis);

}  // namespace kob
