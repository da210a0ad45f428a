// The CW link's bytes as text, stop and speed steps for keyers that take text.
#include "platform/textkeyer.h"

#include <thread>  // std::chrono durations; <chrono> itself cannot be compiled to CP932

namespace kob {

textkeyer::textkeyer(int min_wpm, int max_wpm) : min_wpm_(min_wpm), max_wpm_(max_wpm) {}

// Shared by the keyer and its PTT line, which may be switched from the voice player's thread and
// outlive the keyer.
struct textkeyer::pttlink {
  std::mutex mu;
  textkeyer* keyer = nullptr;  // null once the keyer is gone
  bool keyed = false;
  int slot = -1;  // the fatal signals' release
};

class textkeyer::pttline : public keyline {
 public:
  explicit pttline(std::shared_ptr<pttlink> link) : link_(std::move(link)) {}
  ~pttline() override { off(); }
  void on() override { set(true); }
  void off() override { set(false); }

 private:
  void set(bool on) {
    std::lock_guard lock(link_->mu);
    if (!link_->keyer || link_->keyed == on) return;
    link_->keyed = on;
    link_->keyer->send_ptt(on);
  }
  std::shared_ptr<pttlink> link_;
};

std::unique_ptr<keyline> textkeyer::own_ptt(int lead_ms, int tail_ms) {
  if (ptt_ || ptt_setup(lead_ms, tail_ms) != 0) return nullptr;
  ptt_ = std::make_shared<pttlink>();
  ptt_->keyer = this;
  std::string_view release = ptt_release();
  if (!release.empty() && release_fd() >= 0)
    ptt_->slot = keyline_release_by_writing(release_fd(), release.data(), static_cast<int>(release.size()));
  return std::make_unique<pttline>(ptt_);
}

void textkeyer::ptt_end() {
  if (!ptt_) return;
  std::lock_guard lock(ptt_->mu);
  if (ptt_->keyer && ptt_->keyed) send_ptt(false);
  ptt_->keyed = false;
  ptt_->keyer = nullptr;
  keyline_release_clear(ptt_->slot);
  ptt_->slot = -1;
}

// A back end's own end has let the PTT go already; this only makes sure the line forgets it.
textkeyer::~textkeyer() {
  if (!ptt_) return;
  std::lock_guard lock(ptt_->mu);
  ptt_->keyer = nullptr;
  keyline_release_clear(ptt_->slot);
}

int textkeyer::setline(int, uint8_t) { return 0; }

int textkeyer::wait(unsigned want, int wait_ms) {
  if (want & sioready::write) return sioready::write;
  std::unique_lock lock(mu_);
  auto woken = [this] { return woken_; };
  if (wait_ms < 0)
    cv_.wait(lock, woken);
  else
    cv_.wait_for(lock, std::chrono::milliseconds(wait_ms), woken);
  bool was = woken_;
  woken_ = false;
  return was ? static_cast<int>(sioready::woken) : 0;
}

bool textkeyer::take_wake() {
  std::lock_guard lock(mu_);
  bool was = woken_;
  woken_ = false;
  return was;
}

int textkeyer::read(uint8_t*, int, bool& brk) {
  brk = false;
  return 0;
}

int textkeyer::write(const uint8_t* buf, int n) {
  std::string text;
  int failed = 0;
  auto flush = [&] {
    if (!text.empty() && send_text(text) != 0) failed = -1;
    text.clear();
  };
  for (int i = 0; i < n; ++i) {
    uint8_t c = buf[i];
    if (c >= 'a' && c <= 'z') c = static_cast<uint8_t>(c - 'a' + 'A');
    if (c >= 0x20 && c < 0x7F) {
      text += static_cast<char>(c);
      continue;
    }
    flush();
    if (c == keyerbyte::stop) {
      if (send_stop() != 0) failed = -1;
    } else if (c == keyerbyte::backspace) {
      if (send_backspace() != 0) failed = -1;
    } else if (c == keyerbyte::faster || c == keyerbyte::slower) {
      int next = wpm() + (c == keyerbyte::faster ? 1 : -1);
      if (next >= min_wpm_ && next <= max_wpm_) {
        report_.wpm.store(next);
        if (send_speed(next) != 0) failed = -1;
      }
    }
  }
  flush();
  return failed != 0 ? -1 : n;
}

void textkeyer::wake() {
  {
    std::lock_guard lock(mu_);
    woken_ = true;
  }
  cv_.notify_all();
}

}  // namespace kob
