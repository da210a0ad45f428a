// Bytes of the CW link as text for the radio's keyer.
#include "rig/rigserial.h"

#include <string>

namespace kob {
namespace {

constexpr uint8_t ctrl_c = 3, ctrl_d = 4, ctrl_u = 21;

}  // namespace

rigserial::rigserial(riglink& link) : link_(link) { link_.speed(wpm_); }

int rigserial::setline(int, uint8_t) { return 0; }

int rigserial::wait(unsigned want, int wait_ms) {
  // The radio takes every byte at once and never sends any back.
  if (want & sioready::write) return sioready::write;
  std::unique_lock lock(mu_);
  auto woken = [this] { return woken_; };
  if (wait_ms < 0) cv_.wait(lock, woken);
  else cv_.wait_for(lock, std::chrono::milliseconds(wait_ms), woken);
  bool was = woken_;
  woken_ = false;
  return was ? static_cast<int>(sioready::woken) : 0;
}

int rigserial::read(uint8_t*, int, bool& brk) {
  brk = false;
  return 0;
}

int rigserial::write(const uint8_t* buf, int n) {
  std::string text;
  auto flush = [&] {
    if (!text.empty()) link_.morse(text);
    text.clear();
  };
  for (int i = 0; i < n; ++i) {
    uint8_t c = buf[i];
    if (c >= 'a' && c <= 'z') c = static_cast<uint8_t>(c - 'a' + 'A');
    if (c >= 0x20 && c < 0x7F) {
      text += static_cast<char>(c);
    } else if (c == ctrl_c) {
      text.clear();
      link_.morse_stop();
    } else if (c == ctrl_u || c == ctrl_d) {
      flush();
      int next = wpm_ + (c == ctrl_u ? 1 : -1);
      if (next >= rigcw_min_wpm && next <= rigcw_max_wpm) link_.speed(wpm_ = next);
    }
  }
  flush();
  return n;
}

void rigserial::wake() {
  {
    std::lock_guard lock(mu_);
    woken_ = true;
  }
  cv_.notify_all();
}

}  // namespace kob
