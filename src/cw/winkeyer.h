// The K1EL WinKeyer on its serial line as the CW link's keyer (KOB_CWKEYER=winkeyer:/dev/ttyUSB0):
// host mode, speed, weight, the text buffer paced by the keyer's status and echo, the paddle's
// break-in and the speed knob's reports.
#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "platform/textkeyer.h"

namespace kob {

namespace wk {
// Commands of the host protocol: a byte below 0x20 and its parameters; text is 0x20 to 0x7F.
inline constexpr uint8_t admin = 0x00;        // with a sub-command
inline constexpr uint8_t admin_open = 0x02;   // host open: the keyer answers its version
inline constexpr uint8_t admin_close = 0x03;  // host close: back to stand-alone
inline constexpr uint8_t speed = 0x02;        // words a minute, 5 to 99
inline constexpr uint8_t weight = 0x03;       // 10 to 90, 50 even
inline constexpr uint8_t ptt_times = 0x04;    // PTT lead and tail, in units of ptt_unit_ms (0 to 250)
inline constexpr uint8_t potsetup = 0x05;     // lowest speed, range, a third byte unused
inline constexpr uint8_t backspace = 0x08;    // the last character not yet sent is taken back
inline constexpr uint8_t pinconfig = 0x09;    // which outputs the keyer drives (pin_ bits)
inline constexpr uint8_t clear = 0x0A;        // the buffer is emptied and sending stops
inline constexpr uint8_t mode = 0x0E;         // the mode register
inline constexpr uint8_t null = 0x13;         // does nothing: realigns a keyer halfway in a command
inline constexpr uint8_t status = 0x15;       // asks for the status byte
inline constexpr uint8_t ptt = 0x18;          // PTT on (1) or off (0), in order with the buffer
// Pin configuration bits: the PTT output keyed around the keyer's CW, its side tone, key output 1.
inline constexpr uint8_t pin_ptt = 0x01, pin_sidetone = 0x02, pin_key1 = 0x04;
inline constexpr int ptt_unit_ms = 10, ptt_most_units = 250;
// Mode register bits.
inline constexpr uint8_t mode_paddle_echo = 0x40;  // characters keyed with the paddle come back
inline constexpr uint8_t mode_serial_echo = 0x04;  // each character sent from the buffer comes back
// What the keyer sends: status bytes 110xxxxx, speed knob bytes 10xxxxxx, others echo.
inline constexpr uint8_t status_tag = 0xC0, status_mask = 0xE0;
inline constexpr uint8_t pot_tag = 0x80, pot_mask = 0xC0, pot_value = 0x3F;
inline constexpr uint8_t st_xoff = 0x01;     // the buffer is more than two thirds full
inline constexpr uint8_t st_breakin = 0x02;  // the paddle took over
// The line: 1200 baud, 8 data bits, no parity, 2 stop bits (as an 8251 mode byte).
inline constexpr int baud = 1200;
inline constexpr uint8_t line_mode = 0xCE;
inline constexpr int weight_even = 50;
inline constexpr int min_wpm = 5, max_wpm = 99;
inline constexpr int pot_low = 10, pot_range = 30;  // the knob spans 10 to 40 words a minute
}  // namespace wk

struct winkeyerspec {
  std::string path;
  int weight = wk::weight_even;
};

class winkeyer : public textkeyer {
 public:
  // Opens the line and the keyer's host mode: null when the line does not open or the keyer does
  // not answer within open_ms.
  static std::unique_ptr<winkeyer> open(const winkeyerspec& spec, int open_ms = 1000);
  // On a line the caller opened (set to the keyer's rate by open).
  static std::unique_ptr<winkeyer> open(std::unique_ptr<serialdev> line, int weight, int open_ms);
  ~winkeyer() override;  // the buffer cleared and the keyer back to stand-alone
  winkeyer(const winkeyer&) = delete;
  winkeyer& operator=(const winkeyer&) = delete;

  int version() const { return version_; }
  // Ready to write while the keyer's buffer has room by its status and the echoes still owed.
  int wait(unsigned want, int wait_ms) override;
  // Only the characters keyed with the paddle come out; status and knob reports are taken here.
  int read(uint8_t* buf, int n, bool& brk) override;
  // Text only as far as the buffer has room: the rest waits in the link's transmit ring.
  int write(const uint8_t* buf, int n) override;
  void wake() override { line_->wake(); }

 private:
  explicit winkeyer(std::unique_ptr<serialdev> line);
  int send_text(std::string_view text) override;
  int send_stop() override;
  int send_speed(int wpm) override;
  int send_backspace() override;
  int ptt_setup(int lead_ms, int tail_ms) override;
  int send_ptt(bool on) override;
  std::string_view ptt_release() const override;
  int release_fd() const override { return line_->fd(); }
  // Whole commands only: the voice player's PTT comes from a thread of its own.
  int put(const std::string& bytes);
  void take(uint8_t b, uint8_t*& out, int& room);

  std::unique_ptr<serialdev> line_;
  std::mutex put_mu_;
  int version_ = 0;
  int owed_ = 0;        // characters sent to the buffer whose echo has not come back
  bool xoff_ = false;
  bool breakin_ = false;
  int64_t heard_ns_ = 0;  // when the keyer last sent anything
};

// The most characters in the keyer's buffer at once: under the two thirds at which it reports
// XOFF, so the status always comes in time.
inline constexpr int winkeyer_owed_max = 48;

}  // namespace kob
