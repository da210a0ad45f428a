// The way a program run ends: the exit message and status, and fatal, which unwinds to main.
#pragma once
#include <string>
#include <string_view>

namespace kob {

// Kept by each program run; main prints message to the shell once the terminal is restored.
struct wayout {
  std::string message;
  int status = 0;
};

// Thrown by leave and fatal and caught only in main (and by tests, the same way), so every
// destructor on the way runs: threads are stopped and joined, devices closed.
struct leaving {
  int status;
};

// Ends the run with the status, by unwinding to main.
[[noreturn]] void leave(wayout& w, int status);
// Sets the exit message and ends the run with status 1.
[[noreturn]] void fatal(wayout& w, std::string_view message);

}  // namespace kob
