// The raw byte stream of the real terminal, under the key decoder and the renderer.
#pragma once
#include <string_view>

namespace kob {

// xterm button-event mouse reports in SGR form (modes 1002 and 1006), and their end.
inline constexpr std::string_view tty_mouse_on = "\x1b[?1002h\x1b[?1006h";
inline constexpr std::string_view tty_mouse_off = "\x1b[?1002l\x1b[?1006l";

class ttyio {
 public:
  virtual ~ttyio() = default;
  // One input byte, or -1 when none arrived within wait_ms (0: do not wait).
  virtual int readbyte(int wait_ms) = 0;
  virtual void write(std::string_view bytes) = 0;
  // Mouse reports on or off. The real terminal also keeps the setting, so that it comes back
  // after a child program or a stop had the terminal.
  virtual void mouse_report(bool on) { write(on ? tty_mouse_on : tty_mouse_off); }
  // Whether bytes already read from the terminal wait to be taken.
  virtual bool buffered() const { return false; }
};

}  // namespace kob
