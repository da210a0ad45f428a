// A keyer that takes text and a few commands (a radio's own keyer, cwdaemon, a WinKeyer) as the CW
// link's serial line: the bytes the link writes become text, an abort, and speed steps.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/keyline.h"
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
  ~textkeyer() override;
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
  // The keyer's own PTT output as the transmitter's PTT (KOB_PTT=keyer): the keyer is set to key
  // it around its CW with the lead and tail, and the line returned switches it for the voice
  // memories, from any thread. A fatal signal lets it go. Null when the keyer has no PTT. The line
  // may outlive the keyer: the keyer's end lets the PTT go, and the line switches nothing after.
  std::unique_ptr<keyline> own_ptt(int lead_ms, int tail_ms);

 protected:
  textkeyer(int min_wpm, int max_wpm);
  // Each returns 0, or -1 when the keyer can no longer be reached.
  virtual int send_text(std::string_view text) = 0;
  virtual int send_stop() = 0;
  virtual int send_speed(int wpm) = 0;
  virtual int send_backspace() { return 0; }
  // A keyer with a PTT output: set up (0, or -1 when it has none), switched, and the command that
  // lets it go which a fatal signal's handler writes to the device (bytes of static storage).
  virtual int ptt_setup(int lead_ms, int tail_ms) {
    (void)lead_ms, (void)tail_ms;
    return -1;
  }
  virtual int send_ptt(bool on) {
    (void)on;
    return -1;
  }
  virtual std::string_view ptt_release() const { return {}; }
  virtual int release_fd() const { return -1; }
  // Called first by the destructor of a keyer with a PTT: the PTT let go, and the line forgets the
  // keyer before it is gone.
  void ptt_end();
  // A speed the keyer itself chose (its knob): later steps start from it.
  void speed_from_keyer(int wpm) { report_.wpm.store(wpm); }
  // The wake() that came since the last call, for a back end's own wait.
  bool take_wake();

 private:
  struct nolines : modemctl {
    int drop(unsigned) override { return 0; }
    int raise(unsigned) override { return 0; }
  };
  class pttline;
  struct pttlink;
  int min_wpm_, max_wpm_;
  keyerreport report_;
  std::shared_ptr<pttlink> ptt_;
  nolines lines_;
  std::mutex mu_;
  std::condition_variable cv_;
  bool woken_ = false;
};

}  // namespace kob
