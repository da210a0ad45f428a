// Test back ends of the devices: scripted keys and mouse, virtual time, recording buzzer.
#pragma once
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/devices.h"
#include "platform/keydecoder.h"
#include "platform/machine.h"
#include "platform/ttyio.h"

namespace kob::testing {

// Virtual time: nothing passes until the program waits; then the wait passes at once.
class virtualclock : public clock {
 public:
  explicit virtualclock(calendar start = {2026, 12, 20, 12, 0, 0, 0});
  calendar now() override;
  // The calendar shows at from now on; the monotonic time goes on as it was.
  void set(calendar at);
  uint64_t monotonic_ms() override { return ms_; }
  // The start is a whole second, so seconds change at whole thousands of virtual ms.
  uint64_t next_second_ms() override { return (ms_ / 1000 + 1) * 1000; }
  void sleep_ms(int ms) override { advance_ms(ms); }
  void frame_wait(int frames) override;
  // Moves time on, stopping at each deadline of an attached timed thing to let it fire.
  void advance_ms(uint64_t ms);
  // The earliest deadline of the attached timed things, or no_due.
  uint64_t next_timed() const;
  uint64_t frames_waited() const { return frames_; }

  // Something that runs at points of virtual time, as the interval timer's handler.
  class timed {
   public:
    virtual ~timed() = default;
    virtual uint64_t due() const = 0;  // the next point, or UINT64_MAX for none
    virtual void fire() = 0;
  };
  void attach(timed& t) { timed_.push_back(&t); }
  void detach(timed& t) { std::erase(timed_, &t); }

 private:
  int64_t start_epoch_;
  // Moved on by the test's thread only; read by the program's threads too (a keying line that
  // notes its times, a voice message's PTT).
  std::atomic<uint64_t> ms_{0};
  uint64_t frames_ = 0;
  std::vector<timed*> timed_;
};

// Keys as a script. An empty poll waits as asked in virtual time: to the end of its wait, or
// earlier to the first deadline of a timed thing or a scripted shift change (what a terminal
// reporting modifier keys would wake the program for) or of bytes that arrive at a set time;
// a wait for ever that nothing ends
// passes one virtual second, so that on_empty can act. Keys come either as the
// console's key bytes (push) or as the bytes a terminal sends (type), which the real key decoder
// turns into key bytes when the program reads them, with the key table in force at that moment.
class scriptkeys : public keyboard {
 public:
  explicit scriptkeys(virtualclock& clk) : clk_(clk) {}
  int poll(int wait_ms) override;
  unsigned shiftstate() override { return shift_ | dec_.shiftstate(); }
  bool helpdown() override { return help_ || dec_.helpdown(); }
  void keytable(bool installed) override {
    table_ = installed;
    dec_.keytable(installed);
  }
  bool keytable() const override { return table_; }
  bool waiting() const override { return pending() > 0; }

  void push(std::string_view bytes) {
    for (char c : bytes) queue_.push_back(static_cast<uint8_t>(c));
  }
  void push_byte(uint8_t b) { queue_.push_back(b); }
  void type(std::string_view terminal_bytes) {
    for (char c : terminal_bytes) queue_.push_back(typed | static_cast<uint8_t>(c));
  }
  const keydecoder& decoder() const { return dec_; }
  // Bytes that arrive at a point of virtual time, as push and type give them; a wait that
  // reaches that point ends there.
  void push_at(uint64_t ms, std::string_view bytes) { arrivals_.push_back({ms, std::string(bytes), false}); }
  void type_at(uint64_t ms, std::string_view bytes) { arrivals_.push_back({ms, std::string(bytes), true}); }
  // Holds the shift bits from the given virtual time on (bits 0 releases).
  void shift_at(uint64_t ms, unsigned bits) { shift_changes_.emplace_back(ms, bits); }
  void set_shift(unsigned bits) { shift_ = bits; }
  void set_help(bool down) { help_ = down; }
  // Called on each empty poll; lets a test act at a point in virtual time.
  std::function<void()> on_empty;
  size_t pending() const { return queue_.size() + tty_.in.size(); }
  uint64_t empty_polls() const { return empty_polls_; }
  // The waits of the empty polls that asked to wait (not 0), in order, -1 for ever: each one a
  // sleep of the program.
  std::vector<int> waits;

 private:
  // The terminal's side of the decoder: what was typed so far, never waiting.
  class typedbytes : public ttyio {
   public:
    int readbyte(int) override {
      if (in.empty()) return -1;
      int b = in.front();
      in.pop_front();
      return b;
    }
    void write(std::string_view) override {}
    std::deque<uint8_t> in;
  };
  class quietbuzzer : public buzzer {
   public:
    void on() override {}
    void off() override {}
    void play(const soundpattern&) override {}
  };
  static constexpr int typed = 0x100;  // marks a queued byte as terminal input

  virtualclock& clk_;
  std::deque<int> queue_;
  typedbytes tty_;
  quietbuzzer bell_;
  keydecoder dec_{tty_, bell_};
  struct arrival {
    uint64_t ms;
    std::string bytes;
    bool typed;
  };
  // Applies the shift changes and arrivals whose time has come.
  void take_due();
  // The next key byte of what has arrived, or -1.
  int take_key();

  std::vector<arrival> arrivals_;
  std::vector<std::pair<uint64_t, unsigned>> shift_changes_;
  unsigned shift_ = 0;
  bool help_ = false;
  bool table_ = false;
  uint64_t empty_polls_ = 0;
};

class scriptmouse : public mouse {
 public:
  void enable(bool on) override { enabled_ = on; }
  mousestate state() override;
  // The buttons of the last state are up; the states still to come stay as pushed.
  void release() override;
  bool enabled() const { return enabled_; }
  int releases = 0;
  // States returned by successive reads; the last one stays.
  void push(mousestate s) { states_.push_back(s); }

 private:
  bool enabled_ = false;
  std::deque<mousestate> states_;
  mousestate last_;
};

// Records every buzzer change with its virtual time.
class recordbuzzer : public buzzer {
 public:
  explicit recordbuzzer(virtualclock& clk) : clk_(clk) {}
  void on() override { changes.emplace_back(clk_.monotonic_ms(), true); }
  void off() override { changes.emplace_back(clk_.monotonic_ms(), false); }
  // Records the pattern's changes at the virtual times they will sound, after what is still
  // playing, without advancing the clock.
  void play(const soundpattern& p) override;
  int beeps() const;
  std::vector<std::pair<uint64_t, bool>> changes;
  // Patterns started, each with the virtual time of the call.
  std::vector<std::pair<uint64_t, soundpattern>> played;

 private:
  virtualclock& clk_;
  double busy_until_ms_ = 0;  // when the patterns played so far end
};

class countdisplay : public display {
 public:
  void refresh() override {
    ++refreshes;
    if (on_refresh) on_refresh();
  }
  uint64_t due() const override { return due_ms; }
  int refreshes = 0;
  std::function<void()> on_refresh;  // lets a test look at each presented screen
  uint64_t due_ms = no_due;          // a frame held back until then
};

class mapenv : public environment {
 public:
  std::optional<std::string> get(const std::string& name) const override;
  std::map<std::string, std::string> vars;
};

// A whole test machine: fresh for every test.
struct testmachine {
  virtualclock clk;
  scriptkeys keys{clk};
  scriptmouse mse;
  recordbuzzer bz{clk};
  countdisplay disp;
  mapenv env;
  machine m{devices{keys, mse, clk, bz, disp, env}};

  // Row of the text screen as UTF-8 (double-byte characters once, from their left half).
  std::string row(int r) const;
  std::string rows(int first, int last) const;
  uint8_t attr(int col, int r) const { return m.scr.at(col, r).attr; }
};

}  // namespace kob::testing
