// The small device interfaces the code above the platform layer sees; fakes live in testing/.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kob {

// The calendar clock as plain numbers (BCD packing is done where the program wants bytes).
struct calendar {
  int year = 2000;  // four digits
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int weekday = 0;  // 0 Sunday
};

// A due time that never comes (monotonic ms).
inline constexpr uint64_t no_due = UINT64_MAX;

// About 56.4 display frames a second, as the PC-9801's 400-line display.
inline constexpr double frame_hz = 56.4;

class clock {
 public:
  virtual ~clock() = default;
  virtual calendar now() = 0;
  virtual uint64_t monotonic_ms() = 0;
  // The monotonic time at which now() next shows another second.
  virtual uint64_t next_second_ms() = 0;
  virtual void sleep_ms(int ms) = 0;
  virtual void frame_wait(int frames) = 0;  // waits for that many display frame starts
};

// Shift-key bits as the console reports them.
namespace shiftbit {
inline constexpr unsigned shift = 1;
inline constexpr unsigned caps = 2;
inline constexpr unsigned kana = 4;
inline constexpr unsigned grph = 8;
inline constexpr unsigned ctrl = 16;
}  // namespace shiftbit

// Key bytes as the PC-9801 console would deliver them.
class keyboard {
 public:
  virtual ~keyboard() = default;
  // The next key byte, or -1 when none arrived within wait_ms (0: do not wait; negative: until
  // input comes). Input that brings no key byte (a modifier key, a mouse report) or one of
  // the program's wakeups ends the wait early with -1.
  virtual int poll(int wait_ms) = 0;
  virtual unsigned shiftstate() = 0;
  virtual bool helpdown() = 0;
  // With the program's key table special keys arrive as FS and a letter.
  virtual void keytable(bool installed) = 0;
  virtual bool keytable() const = 0;
  // Whether input is already read and waiting to be taken (keys typed ahead): the screen is
  // presented once they are taken, not between them.
  virtual bool waiting() const { return false; }
};

struct mousestate {
  bool left = false;
  bool right = false;
  int x = 0;  // dots, 0..639
  int y = 0;  // dots, 0..399
  unsigned mods = 0;  // shiftbit::shift and shiftbit::ctrl held at the last press or release
};

class mouse {
 public:
  virtual ~mouse() = default;
  virtual void enable(bool on) = 0;
  virtual mousestate state() = 0;
  // The buttons count as up: while another program had the terminal, their release went to it
  // or was never reported.
  virtual void release() = 0;
};

// A sound that is started and not waited for: each step is gap display frames of silence, then
// a tone of on frames.
struct soundstep {
  int gap = 0;
  int on = 0;
};
using soundpattern = std::vector<soundstep>;

// The length of a pattern in display frames.
inline int sound_frames(const soundpattern& p) {
  int n = 0;
  for (const soundstep& s : p) n += s.gap + s.on;
  return n;
}

class buzzer {
 public:
  virtual ~buzzer() = default;
  // The key of the tone, held by the caller (the CW keyer's side tone).
  virtual void on() = 0;
  virtual void off() = 0;
  // Starts the pattern after what is still playing of earlier ones and returns at once: a beep
  // never holds the screen. The key of on() sounds beside it.
  virtual void play(const soundpattern& p) = 0;
};

// Presents the text screen, the graphics layer and the cursor.
class display {
 public:
  virtual ~display() = default;
  // Sends what changed; called when the program waits for keys. Rate-limited by the back end.
  virtual void refresh() = 0;
  // Sends what changed now, whatever the rate.
  virtual void flush() { refresh(); }
  // When a change that refresh held back may go out (monotonic ms), or no_due.
  virtual uint64_t due() const { return no_due; }
};

class environment {
 public:
  virtual ~environment() = default;
  virtual std::optional<std::string> get(const std::string& name) const = 0;
};

}  // namespace kob
