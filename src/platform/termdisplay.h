// The display on the real terminal: renders the screen models and writes what changed, at
// most about 60 times a second, everything after a resize, a notice while the terminal is small.
#pragma once
#include <cstdint>
#include <string>

#include "platform/devices.h"
#include "platform/termrender.h"
#include "platform/tty.h"

namespace kob {

// 24-bit colour when COLORTERM says the terminal has it; ambiguous width as measured.
renderopts term_renderopts(const environment& env, int ambiguous);

// The notice a terminal smaller than 80 x 25 shows, cut to its width (UTF-8).
std::string small_notice(termsize size);

class termdisplay : public display {
 public:
  termdisplay(tty& t, clock& clk, renderopts o) : t_(t), clk_(clk) { r_.opts = o; }
  // The screen models: the machine owns them and is built after its display.
  void attach(const textscreen& scr, const graphics& gr) {
    scr_ = &scr;
    gr_ = &gr;
    r_.invalidate();
  }
  void refresh() override;
  uint64_t due() const override { return held_ ? last_ms_ + min_interval_ms : no_due; }
  // Sends now, whatever the rate (before the screen is left for a shell or at exit).
  void flush() override;

  // The width the terminal gives ambiguous characters, when its report came after construction.
  void ambiguous(int cols) {
    if (r_.opts.ambiguous == cols) return;
    r_.opts.ambiguous = cols;
    r_.invalidate();
  }

  uint64_t frames() const { return frames_; }
  uint64_t bytes() const { return bytes_; }
  static constexpr uint64_t min_interval_ms = 16;

 private:
  void send(bool force);

  tty& t_;
  clock& clk_;
  termrender r_;
  const textscreen* scr_ = nullptr;
  const graphics* gr_ = nullptr;
  std::string out_;
  bool have_size_ = false;
  termsize size_{};
  bool small_ = false;
  bool sent_ = false;
  bool held_ = false;  // a change waits for the frame rate
  uint64_t last_ms_ = 0;
  uint64_t scr_seen_ = 0, gr_seen_ = 0;  // the models' change counts at the last frame
  cursorstate cursor_{};
  uint64_t frames_ = 0, bytes_ = 0;
};

}  // namespace kob
