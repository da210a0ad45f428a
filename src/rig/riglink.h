// The link to the radio through the rig library: a thread of its own that reads frequency and mode
// and sends CW, so no call to the radio ever holds a key.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

struct s_rig;  // the rig library's radio

namespace kob {

// Where the radio is, from the KOB_RIG setting: a rigctld address ("host:port", "host") or a rig
// model of the library with its serial device and rate ("3073,/dev/ttyUSB0,19200").
struct rigspec {
  int model = 0;          // 0: a rigctld daemon at address
  std::string address;    // host:port, or the serial device of a direct link
  int rate = 0;           // serial rate of a direct link; 0 leaves the model's own
};
std::optional<rigspec> rigspec_parse(std::string_view setting);

struct rigstatus {
  bool up = false;
  int64_t hz = 0;
  std::string mode;       // the library's name of the mode ("CW", "USB")
  uint32_t changes = 0;   // grows with every change of up, hz or mode
};

class riglink {
 public:
  struct timing {
    // Between two readings of frequency and mode: quick while the operator turns the dial, slow
    // once it has rested for settle readings, so an idle radio costs a wakeup a second.
    int poll_ms = 250;
    int rest_ms = 1000;
    int settle = 8;
    int retry_ms = 3000;  // between two tries to reach a radio that did not answer
    int timeout_ms = 800; // the longest the library waits for one answer
  };
  riglink(rigspec spec, timing t);
  explicit riglink(rigspec spec) : riglink(std::move(spec), timing{}) {}
  riglink(const riglink&) = delete;
  riglink& operator=(const riglink&) = delete;
  ~riglink();

  rigstatus status() const;
  // Readable after each change of the status, for the key wait's poll; drain() empties it.
  int wakefd() const { return wake_; }
  void drain();

  void morse(std::string_view text);  // sent by the radio's keyer, in order
  void morse_stop();                  // what the radio's keyer still holds is dropped
  void speed(int wpm);
  void ptt(bool on);  // the transmitter switched over by the radio's PTT; let go when the link ends
  // The PTT let go at once from another thread (the one a fatal signal wakes), waiting at most
  // wait_ms for the radio while the rig thread is in the middle of a call; from then on the link
  // never keys it again. False when the radio stayed busy all that time.
  bool ptt_let_go(int wait_ms);
  // The radio's frequency set, and its mode where one is named (the library's name, "CW",
  // "USB"; empty leaves it), for a spot taken from the band map; the passband stays the radio's.
  void tune(int64_t hz, std::string_view mode);
  const rigspec& spec() const { return spec_; }

 private:
  struct request {
    enum kind { text, stop, wpm, ptt, freq } what;
    std::string body;
    int value = 0;
    int64_t hz = 0;
  };
  void run();
  // True when the status changed.
  bool publish(const rigstatus& next);
  // On the rig thread with io_ held.
  void open_radio(s_rig* radio);
  void close_radio();
  void perform(const request& r);

  rigspec spec_;
  timing timing_;
  int wake_ = -1;
  mutable std::mutex mu_;
  std::condition_variable cv_;
  bool quit_ = false;
  rigstatus status_;
  std::deque<request> requests_;
  // Held around every call to the radio: the rig thread's, and a fatal signal's let go. Never
  // held while waiting for mu_.
  std::mutex io_;
  s_rig* radio_ = nullptr;  // the open radio, changed by the rig thread under io_
  bool keyed_ = false;      // under io_: the PTT was switched on and not yet off
  bool let_go_ = false;     // under io_: a fatal signal let the PTT go, and it stays off
  int line_slot_ = -1;      // the radio's PTT line, registered for the signal handlers
  std::thread thread_;
};

}  // namespace kob
