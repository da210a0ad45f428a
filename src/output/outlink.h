// What the program frame lends the output screens: its dialogs, key line, idle work, log reads
// and the way out. The start-up wiring fills it; tests fill it with their own.
#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace kob {

struct outlink {
  // Record n of the log file as a line; a failed read stops the program inside.
  std::function<std::string(int n)> lognget;
  // Sets the exit message and ends the run with status 1; never returns.
  std::function<void(std::string_view message)> fatal;
  std::function<void(int col, int row, int width, int height, std::string_view title)> dialog_open;
  std::function<void()> dialog_close;
  std::function<void(int set)> fkey_set;
  // The idle service, run while a list waits for a key.
  std::function<void()> idle;
};

// Calls the link's fatal; should it return, the run still ends.
[[noreturn]] void out_fatal(const outlink& link, std::string_view message);

}  // namespace kob
