// The serial device under the serial driver: a raw byte line at a rate, and its modem-control lines.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace kob {

// Modem-control lines, named by their bits in the 8251 command byte (DTR bit 1, RTS bit 5).
namespace modemline {
inline constexpr unsigned dtr = 0x02;
inline constexpr unsigned rts = 0x20;
}  // namespace modemline

class modemctl {
 public:
  virtual ~modemctl() = default;
  // Drop or raise the named lines; 0, or -1 when the device refused.
  virtual int drop(unsigned lines) = 0;
  virtual int raise(unsigned lines) = 0;
};

// What a wait asks for and what it reports.
namespace sioready {
inline constexpr unsigned read = 1;   // bytes can be read
inline constexpr unsigned write = 2;  // bytes can be written
inline constexpr unsigned woken = 4;  // wake() was called
}  // namespace sioready

// Used by the driver's mover thread; wake() may be called from any thread.
class serialdev {
 public:
  virtual ~serialdev() = default;
  // Sets the rate in baud and the line from an 8251 mode byte (length, parity, stop bits).
  virtual int setline(int baud, uint8_t mode) = 0;
  // Waits for what `want` asks (sioready bits) or a wake, at most wait_ms (-1: no limit); with want 0
  // only a wake ends it.
  // Returns the sioready bits that hold (0 on time-out), or -1 when the device failed.
  virtual int wait(unsigned want, int wait_ms) = 0;
  // Reads up to n bytes: the count, 0 when none waits, -1 when the device failed.
  // brk is set when a break condition arrived among them (it reads as a 0 byte).
  virtual int read(uint8_t* buf, int n, bool& brk) = 0;
  // Writes up to n bytes: the count accepted (0 when the device is busy), -1 when it failed.
  virtual int write(const uint8_t* buf, int n) = 0;
  virtual void wake() = 0;
  virtual modemctl& lines() = 0;
  // Waits, at most wait_ms, until what was written has left the line: a closing device drops what
  // is still queued, so a last command that must arrive is drained first.
  virtual void drain(int wait_ms) { (void)wait_ms; }
  // The descriptor a fatal signal's handler may write a last command to (a keyer's PTT off); -1
  // for a device that has none.
  virtual int fd() const { return -1; }
};

// Opens a terminal device (a serial port or a pseudo-terminal) in raw mode; null when it cannot be
// opened or is not a terminal.
std::unique_ptr<serialdev> serial_open(const std::string& path);
// The output rate a terminal device is set to, in baud; -1 when it cannot be read.
int serial_getrate(int fd);
// The termios c_cflag bits (CSIZE, PARENB, PARODD, CSTOPB) of an 8251 mode byte.
unsigned serial_modeflags(uint8_t mode);

}  // namespace kob
