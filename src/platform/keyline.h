// The CW keying line: key down and key up, on a parallel port's data lines or a serial port's DTR/RTS.
#pragma once
#include <memory>
#include <string>

#include "platform/devices.h"

namespace kob {

class keyline {
 public:
  virtual ~keyline() = default;
  virtual void on() = 0;   // key down: all eight data lines high
  virtual void off() = 0;  // key up
};

// Where KOB_KEYLINE points: "/dev/parport0" (the default) or a serial device and its line,
// "/dev/ttyUSB0:DTR" or "/dev/ttyUSB0:RTS" (the suffix in either case), or "none".
struct keylineport {
  enum class kind { parport, dtr, rts, none };  // none keys nothing: the side tone alone
  std::string path;
  kind how = kind::parport;
};
keylineport keyline_parse(const std::string& setting);

// What lets a line go on a fatal signal, where only async-signal-safe calls may run: a modem bit
// cleared, or a parallel port's data lines written 0.
enum class keyrelease { modembit, parport };
// Registers a line to be let go first on a fatal signal; the slot, or -1 when all are taken.
int keyline_release_at_end(int fd, keyrelease how, int bit);
// A PTT switched by a command to a device (rigctld's "T 0", a keyer's PTT off): the handler writes
// the n bytes to fd, whose storage must outlive the slot (a constant).
int keyline_release_by_writing(int fd, const char* bytes, int n);
void keyline_release_clear(int slot);

// A line only a thread of the program's own can let go (the rig library's PTT, which no handler
// may call): after the lines above, the handler writes one byte to ask (release_crash or
// release_end) and waits for a byte on answer, at most release_wait_crash_ms after a crash (the
// program may be broken where it stopped) or release_wait_end_ms after an end, then goes on
// ending. Both descriptors must not block.
inline constexpr char release_crash = 'c', release_end = 'e';
inline constexpr int release_wait_crash_ms = 300;
inline constexpr int release_wait_end_ms = 1000;
int keyline_release_by_thread(int ask, int answer);

// Opens the keying line with the key up; null when the device cannot be opened or claimed.
std::unique_ptr<keyline> keyline_open(const keylineport& port);
std::unique_ptr<keyline> keyline_open(const environment& env);

}  // namespace kob
