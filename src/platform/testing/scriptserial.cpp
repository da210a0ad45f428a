// Test back ends of the serial line.
#include "platform/testing/scriptserial.h"

#include <thread>  // std::chrono durations and clocks; <chrono> itself cannot be compiled to CP932

namespace kob::testing {

std::vector<modemcall> recordmodem::calls() const {
  std::lock_guard<std::mutex> g(m_);
  return calls_;
}

void recordmodem::clear() {
  std::lock_guard<std::mutex> g(m_);
  calls_.clear();
}

int recordmodem::add(modemcall c) {
  std::lock_guard<std::mutex> g(m_);
  calls_.push_back(c);
  return 0;
}

int scriptserial::setline(int b, uint8_t m) {
  std::lock_guard<std::mutex> g(m_);
  baud = b;
  mode = m;
  return setline_result;
}

int scriptserial::wait(unsigned want, int wait_ms) {
  std::unique_lock<std::mutex> g(m_);
  ++waits_;
  // With nothing wanted only a wake counts, as for the real device: a failed line is no longer watched.
  bool device = want != 0;
  auto ready = [&] {
    return (device && failed_) || woken_ || ((want & sioready::read) && !in_.empty()) ||
           ((want & sioready::write) && accepting_);
  };
  ++blocked_;
  if (wait_ms < 0)
    cv_.wait(g, ready);
  else
    cv_.wait_for(g, std::chrono::milliseconds(wait_ms), ready);
  --blocked_;
  if (device && failed_) return -1;
  int got = 0;
  if (woken_) got |= sioready::woken;
  if ((want & sioready::read) && !in_.empty()) got |= sioready::read;
  if ((want & sioready::write) && accepting_) got |= sioready::write;
  woken_ = false;
  return got;
}

int scriptserial::read(uint8_t* buf, int n, bool& brk) {
  std::lock_guard<std::mutex> g(m_);
  if (failed_) return -1;
  int got = 0;
  while (got < n && !in_.empty()) {
    buf[got++] = in_.front().first;
    if (in_.front().second) brk = true;
    in_.pop_front();
  }
  return got;
}

int scriptserial::write(const uint8_t* buf, int n) {
  std::lock_guard<std::mutex> g(m_);
  if (failed_) return -1;
  if (!accepting_) return 0;
  out_.append(reinterpret_cast<const char*>(buf), static_cast<size_t>(n));
  return n;
}

void scriptserial::wake() {
  {
    std::lock_guard<std::mutex> g(m_);
    woken_ = true;
  }
  cv_.notify_all();
}

void scriptserial::feed(std::string_view bytes) {
  {
    std::lock_guard<std::mutex> g(m_);
    for (char c : bytes) in_.emplace_back(static_cast<uint8_t>(c), false);
  }
  cv_.notify_all();
}

void scriptserial::feed_break() {
  {
    std::lock_guard<std::mutex> g(m_);
    in_.emplace_back(0, true);
  }
  cv_.notify_all();
}

void scriptserial::accept(bool on) {
  {
    std::lock_guard<std::mutex> g(m_);
    accepting_ = on;
  }
  cv_.notify_all();
}

void scriptserial::fail() {
  {
    std::lock_guard<std::mutex> g(m_);
    failed_ = true;
  }
  cv_.notify_all();
}

std::string scriptserial::sent() const {
  std::lock_guard<std::mutex> g(m_);
  return out_;
}

size_t scriptserial::unread() const {
  std::lock_guard<std::mutex> g(m_);
  return in_.size();
}

bool scriptserial::settled() const {
  std::lock_guard<std::mutex> g(m_);
  return in_.empty() && blocked_ > 0;
}

uint64_t scriptserial::waits() const {
  std::lock_guard<std::mutex> g(m_);
  return waits_;
}

}  // namespace kob::testing
