// Test back ends of the serial line: a scripted device that can refuse writes or fail, and a
// recorder of modem-control calls. Both are safe to use from the driver's thread and the test's.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/serialdev.h"

namespace kob::testing {

struct modemcall {
  bool raise;      // false: drop
  unsigned lines;  // modemline bits
  bool operator==(const modemcall&) const = default;
};

class recordmodem : public modemctl {
 public:
  int drop(unsigned lines) override { return add({false, lines}); }
  int raise(unsigned lines) override { return add({true, lines}); }
  std::vector<modemcall> calls() const;
  void clear();

 private:
  int add(modemcall c);
  mutable std::mutex m_;
  std::vector<modemcall> calls_;
};

class scriptserial : public serialdev {
 public:
  int setline(int baud, uint8_t mode) override;
  int wait(unsigned want, int wait_ms) override;
  int read(uint8_t* buf, int n, bool& brk) override;
  int write(const uint8_t* buf, int n) override;
  void wake() override;
  modemctl& lines() override { return modem; }

  // What the far end sends; a break arrives as a 0 byte with the break condition.
  void feed(std::string_view bytes);
  void feed_break();
  // Whether the line takes bytes; while it does not, the driver's transmit ring fills.
  void accept(bool on);
  // From now on every wait, read and write reports the device's failure.
  void fail();
  // The bytes the driver wrote so far.
  std::string sent() const;
  // Bytes fed that the driver has not read yet.
  size_t unread() const;
  // Every byte fed has been read and the driver waits again, so it has done with them: a driver
  // stores what it read before its next wait.
  bool settled() const;
  // Waits the driver has made: a driver that spins makes thousands.
  uint64_t waits() const;

  recordmodem modem;
  int setline_result = 0;  // what setline returns
  int baud = 0;            // as set by setline
  uint8_t mode = 0;

 private:
  mutable std::mutex m_;
  std::condition_variable cv_;
  std::deque<std::pair<uint8_t, bool>> in_;  // byte, break
  std::string out_;
  bool accepting_ = true;
  bool failed_ = false;
  bool woken_ = false;
  uint64_t waits_ = 0;
  int blocked_ = 0;  // waits blocked now
};

}  // namespace kob::testing
