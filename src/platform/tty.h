// The real terminal: raw mode, the alternate screen, key and mouse reporting, and everything
// put back on every way out (exit, fatal signals, a stop, a shell).
#pragma once
#include <termios.h>

#include <poll.h>

#include <deque>
#include <string_view>
#include <vector>

#include "platform/ttyio.h"
#include "platform/wakeups.h"

namespace kob {

struct termsize {
  int cols = 80;
  int rows = 25;
};

// Kitty keyboard protocol flags pushed at start: disambiguated escape codes, press and release
// events, the shifted key, every key as an escape code (which brings the modifier keys' own
// events) and the text of the key, so a JIS keyboard's SHIFT row and CAPS lock type what the
// key shows.
inline constexpr int kitty_flags = 1 | 2 | 4 | 8 | 16;

// What start() writes after entering raw mode and what every way out writes back. Both are
// fixed strings so that a signal handler can write them as they stand.
inline constexpr std::string_view tty_setup =
    "\x1b[?1049h"     // alternate screen
    "\x1b[>31u"       // push the kitty keyboard flags (kitty_flags)
    "\x1b[>4;2m"      // xterm modifyOtherKeys level 2
    "\x1b[?25l";      // the renderer shows the cursor when the program wants it
inline constexpr std::string_view tty_restore =
    "\x1b[?1002l\x1b[?1006l"  // mouse reports off
    "\x1b[<u"                 // pop the kitty flags (before leaving the screen that holds them)
    "\x1b[>4;0m"              // modifyOtherKeys off
    "\x1b[0m\x1b[0 q\x1b[?25h"
    "\x1b[?1049l";            // back to the normal screen and its contents

class tty : public ttyio {
 public:
  explicit tty(int in = 0, int out = 1) : in_(in), out_(out) {}
  ~tty() override { stop(); }
  tty(const tty&) = delete;
  tty& operator=(const tty&) = delete;

  // Raw mode, the alternate screen, key reporting, the signal handlers; measures the width
  // the terminal gives ambiguous characters. -1 when `in` is no terminal, -2 when another
  // tty is already started; nothing is changed then.
  int start();
  // Everything back as start() found it; the exit path calls it before printing its message.
  void stop();
  // Around a shell: the terminal as it was, then raw again with a full redraw.
  void suspend();
  void resume();
  bool started() const { return started_; }

  // One input byte, or -1 when none came within wait_ms (0: do not wait; negative: until one
  // comes). Blocks in poll(); a signal (resize, continue) or input on a descriptor of the
  // watched wakeups ends the wait early. A look without waiting right after the terminal was
  // found empty makes no system call.
  int readbyte(int wait_ms) override;
  bool buffered() const override { return !pending_.empty(); }
  // The program's wakeups whose descriptors a wait polls beside the terminal (nullptr: none).
  void watch(const wakeups* w) { watch_ = w; }
  void write(std::string_view bytes) override;

  void mouse_report(bool on) override;
  termsize size() const;
  // True once after a resize, a continue after a stop, or resume(): the screen must be redrawn.
  bool take_redraw();
  // Columns of an ambiguous-width character, as the terminal answered at start (1 or 2).
  int ambiguous() const { return ambiguous_; }
  // Whether the terminal answered that cursor position report at all.
  bool answered() const { return answered_; }
  // The terminal went away (end of input or an I/O error); reads then only wait.
  bool gone() const { return gone_; }

 private:
  int measure_ambiguous();
  int fill(int wait_ms);

  int in_, out_;
  bool started_ = false;
  bool suspended_ = false;
  bool gone_ = false;
  int ambiguous_ = 1;
  bool answered_ = false;
  std::deque<unsigned char> pending_;
  const wakeups* watch_ = nullptr;
  std::vector<pollfd> fds_;  // kept, so a wait allocates nothing
  long drained_ns_ = 0;      // when the terminal was last found empty (0: not since a wait)
};

// Parses a cursor position report "ESC [ row ; col R" at the start of text; the column, or
// -1 when text does not start with one, 0 when it may still be incomplete.
int cursor_report_col(std::string_view text, size_t& length);
// Columns of an ambiguous-width character written at the first column, from the column the
// cursor was reported at after it.
inline int ambiguous_columns(int report_col) { return report_col - 1 == 2 ? 2 : 1; }

}  // namespace kob
