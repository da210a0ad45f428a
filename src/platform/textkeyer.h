// A keyer that takes text and a few commands (a radio's own keyer, cwdaemon, a WinKeyer) as the CW
// link's serial line: the bytes the link writes become text, an abort, and speed steps.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/serialdev.h"

namespace kob {

// The control bytes of the link that a text keyer acts on, as the printer-port keyer does.
namespace keyerbyte {
inline constexpr uint8_t stop = 3;       // CTRL+C: what the keyer still holds is dropped
inline constexpr uint8_t slower = 4;     // CTRL+D
inline constexpr uint8_t backspace = 8;  // BS: the last character not yet sent is taken back
inline constexpr uint8_t faster = 21;    // CTRL+U
}  // namespace keyerbyte

inline constexpr int keyer_start_wpm = 17;  // the speed the printer-port keyer starts with

// What a keyer reports to the screen thread beyond received text; read from any thread.
struct keyerreport {
  std::atomic<int> wpm{keyer_start_wpm};  // the speed now, after the link's steps and the keyer's knob
  std::atomic<unsigned> breakins{0};      // times the operator took over with the paddle
};

class textkeyer : public serialdev {
 public:
  int setline(int baud, uint8_t mode) override;
  // The keyer takes every byte at once and sends none back, unless a back end says otherwise.
  int wait(unsigned want, int wait_ms) override;
  int read(uint8_t* buf, int n, bool& brk) override;
  // Text (upper case, printable ASCII) goes to the keyer; CTRL+C stops it; CTRL+U and CTRL+D make
  // it faster and slower by a word a minute within its range; BS takes back what the back end can;
  // other bytes end a piece of text and are dropped.
  int write(const uint8_t* buf, int n) override;
  void wake() override;
  modemctl& lines() override { return lines_; }
  int wpm() const { return report_.wpm.load(); }
  keyerreport& report() { return report_; }

 protected:
  textkeyer(int min_wpm, int max_wpm);
  // Each returns 0, or -1 when the keyer can no longer be reached.
  virtual int send_text(std::string_view text) = 0;
  virtual int send_stop() = 0;
  virtual int send_speed(int wpm) = 0;
  virtual int send_backspace() { return 0; }
  // A speed the keyer itself chose (its knob): later steps start from it.
  void speed_from_keyer(int wpm) { report_.wpm.store(wpm); }
  // The wake() that came since the last call, for a back end's own wait.
  bool take_wake();

 private:
  struct nolines : modemctl {
    int drop(unsigned) override { return 0; }
    int raise(unsigned) override { return 0; }
  };
  int min_wpm_, max_wpm_;
  keyerreport report_;
  nolines lines_;
  std::mutex mu_;
  std::condition_variable cv_;
  bool woken_ = false;
};

}  // namespace kob
