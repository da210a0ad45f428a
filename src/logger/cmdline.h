// The commands of the command line that run without the terminal: one table, walked once by main.
#pragma once
#include <string_view>

namespace kob {

struct clicommand {
  std::string_view word;               // the switch that asks for it: "--export"
  int (*run)(int argc, char** argv);   // the whole run; its value is the exit status
  std::string_view usage;              // its line of "kob --help" (UTF-8)
};

// The command the line asks for (the first word of the table found on it), or nullptr when the
// logger is to open the terminal. A new command is one row of the table in cmdline.cpp.
const clicommand* cli_asked(int argc, char** argv);

// "kob --help": the usage of every command, the switches and the environment, in Japanese and
// English, to standard output.
int help_main(int argc, char** argv);
// "kob --help-keys": every configuration key with what it takes and means, to standard output.
int helpkeys_main(int argc, char** argv);
// "kob --version": the version line to standard output.
int version_main(int argc, char** argv);

}  // namespace kob
