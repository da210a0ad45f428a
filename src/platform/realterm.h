// The real terminal as a machine for either program: the devices, the probes at start, the restore.
#pragma once
#include <memory>
#include <string_view>

#include "platform/childrun.h"
#include "platform/keydecoder.h"
#include "platform/machine.h"
#include "platform/realdevices.h"
#include "platform/sidetone.h"
#include "platform/termdisplay.h"
#include "platform/tty.h"

namespace kob {

// What the terminal showed it can do at start.
struct termcaps {
  int colours = 0;             // 8, 16, 256 or 16777216
  bool answers_queries = false;  // answered the cursor-position report
  bool keyboard_protocol = false;  // answered the kitty keyboard protocol query
  int ambiguous = 1;               // columns the terminal gives an ambiguous-width character
};

// Asks the terminal for its kitty keyboard flags (CSI ? u) and reads the whole answer
// (CSI ? flags u) through the decoder until deadline_ms have passed; true when one came. A cursor
// report that t's measurement did not wait for is read as the report, not as a key.
inline constexpr int keyboard_probe_ms = 200;
bool keyboard_protocol_answers(tty& t, keydecoder& kbd, int deadline_ms);

// What the terminal showed at start, after t's own measurement. A terminal that did not report
// the cursor within that measurement (a loaded machine, a remote link) is given slow_terminal_ms
// for the answers asked after it; one whose report comes then answers queries all the same.
inline constexpr int slow_terminal_ms = 2000;
termcaps probe_terminal(tty& t, keydecoder& kbd, const environment& env);

// Guesses the colour depth from TERM and COLORTERM (no terminal database is read).
int colours_from_env(const environment& env);
// Whether the terminal erases in the pen's background colour (ECH, EL, the lines a scroll
// blanks), as xterm, the emulators after it, the Linux console and tmux do; GNU screen and
// terminals of old erase in their own colours. From TERM, TMUX and STY.
bool erases_in_pen_colour(const environment& env);

class realterm {
 public:
  // Takes over the terminal of standard input: raw mode, the alternate screen, key reports, the
  // signal handlers that put it back. Null when there is no terminal; nothing is changed then.
  static std::unique_ptr<realterm> open();
  ~realterm() { restore(); }
  realterm(const realterm&) = delete;
  realterm& operator=(const realterm&) = delete;

  machine& mach() { return m_; }
  // Runs other programs on this terminal (the shell command).
  childrunner& child() { return child_; }
  // The side tone when a sound device opened (the buzzer is then the tone), else null (the bell).
  sidetone* tone() { return tone_.get(); }
  // The colour depth of the environment and what the terminal answered to the probes.
  termcaps probe();
  // What is left of the screen is sent, then the terminal is put back as it was found. Once:
  // later calls do nothing.
  void restore();

 private:
  explicit realterm(std::unique_ptr<tty> t);

  std::unique_ptr<tty> t_;
  sysenv env_;
  realclock clk_;
  bellbuzzer bz_;
  std::unique_ptr<sidetone> tone_;
  buzzer& sound_;  // the tone, or the bell where no sound device opens
  keydecoder kbd_;
  termmouse mse_;
  termdisplay disp_;
  machine m_;
  ttychild child_{*t_, disp_};
};

// Shift-JIS text written to the shell in its encoding (UTF-8), ending with a line end.
void print_to_shell(std::string_view sjis);

}  // namespace kob
