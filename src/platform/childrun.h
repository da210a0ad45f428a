// Running another program as a child with the terminal handed to it: the shell command.
#pragma once
#include <string>
#include <vector>

#include "platform/termdisplay.h"
#include "platform/tty.h"

namespace kob {

class childrunner {
 public:
  virtual ~childrunner() = default;
  // Runs argv[0] (found on PATH) with the terminal as the program found it and waits for it to
  // end; with pause, asks for RETURN afterwards (a command that shows something and ends). The
  // exit status, or -1 when the program could not be started.
  virtual int run(const std::vector<std::string>& argv, bool pause) = 0;
};

// The real terminal: the display is sent whole, the terminal put back as the shell had it, the
// child run in it while the logger ignores the terminal's interrupt keys, then raw mode again
// and a full redraw.
class ttychild : public childrunner {
 public:
  ttychild(tty& t, termdisplay& d) : t_(t), d_(d) {}
  int run(const std::vector<std::string>& argv, bool pause) override;

 private:
  tty& t_;
  termdisplay& d_;
};

}  // namespace kob
