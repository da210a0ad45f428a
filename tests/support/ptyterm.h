// Test helper: a pseudo-terminal whose far end is a libvterm terminal run by a thread, so the
// real tty back end talks to something that answers like a terminal. Header only; links vterm
// and util.
#pragma once
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/vtscreen.h"

namespace kob::testing {

class ptyterm {
 public:
  // answer: whether the terminal answers requests (cursor reports); raw: bytes as they came.
  explicit ptyterm(bool answer = true) : answer_(answer) {
    winsize ws{};
    ws.ws_col = 80;
    ws.ws_row = 25;
    openpty(&master, &slave, nullptr, nullptr, &ws);
    thread_ = std::thread([this] { run(); });
  }
  ~ptyterm() {
    stop_ = true;
    thread_.join();
    if (slave >= 0) close(slave);
    if (master >= 0) close(master);
  }
  ptyterm(const ptyterm&) = delete;
  ptyterm& operator=(const ptyterm&) = delete;

  // Waits until the terminal has taken everything written so far.
  void settle() {
    idle_ = 0;
    for (int i = 0; i < 400; ++i) {
      usleep(5000);
      int n = 0;
      ioctl(master, FIONREAD, &n);
      if (n == 0 && idle_ > 3) return;
    }
  }
  // Runs f on the terminal while its thread holds off.
  template <class F>
  auto with(F f) {
    std::lock_guard<std::mutex> g(mu_);
    return f(vt);
  }
  std::string raw() {
    std::lock_guard<std::mutex> g(mu_);
    return raw_;
  }
  void clear_raw() {
    std::lock_guard<std::mutex> g(mu_);
    raw_.clear();
  }
  // Types bytes as if from the keyboard.
  void type(std::string_view s) { (void)!::write(master, s.data(), s.size()); }
  void resize(int cols, int rows) {
    winsize ws{};
    ws.ws_col = static_cast<unsigned short>(cols);
    ws.ws_row = static_cast<unsigned short>(rows);
    ioctl(master, TIOCSWINSZ, &ws);
  }
  // Replaces the terminal's own answers by a script: bytes sent for each "\x1b[6n" seen.
  std::function<std::string()> cursor_answer;
  // A further answer: once query has come, the pieces are sent one by one with a pause of
  // pause_ms between them, as an answer split in transit arrives.
  void answer(std::string query, std::vector<std::string> pieces, int pause_ms = 0) {
    std::lock_guard<std::mutex> g(mu_);
    query_ = std::move(query);
    pieces_ = std::move(pieces);
    pause_ms_ = pause_ms;
  }

  int master = -1, slave = -1;
  vtscreen vt;

 private:
  void run() {
    char buf[4096];
    while (!stop_) {
      pollfd p{master, POLLIN, 0};
      if (poll(&p, 1, 5) <= 0) {
        ++idle_;
        continue;
      }
      idle_ = 0;
      ssize_t n = ::read(master, buf, sizeof buf);
      if (n <= 0) continue;
      std::string replies;
      {
        std::lock_guard<std::mutex> g(mu_);
        raw_.append(buf, static_cast<size_t>(n));
        vt.replies.clear();
        vt.feed(std::string_view(buf, static_cast<size_t>(n)));
        if (cursor_answer) {
          for (size_t at = raw_.find("\x1b[6n", scanned_); at != std::string::npos;
               at = raw_.find("\x1b[6n", at + 1))
            replies += cursor_answer();
          scanned_ = raw_.size() >= 3 ? raw_.size() - 3 : 0;
        } else if (answer_) {
          replies = vt.replies;
        }
      }
      std::vector<std::string> pieces;
      int pause = 0;
      {
        std::lock_guard<std::mutex> g(mu_);
        if (!query_.empty() && raw_.find(query_) != std::string::npos) {
          pieces.swap(pieces_);
          query_.clear();
          pause = pause_ms_;
        }
      }
      for (size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0 && pause > 0) usleep(static_cast<useconds_t>(pause) * 1000);
        (void)!::write(master, pieces[i].data(), pieces[i].size());
      }
      // A terminal answers in the order it was asked: the scripted answer to the first query,
      // then the emulator's own (the device attributes asked after it).
      if (!replies.empty()) (void)!::write(master, replies.data(), replies.size());
    }
  }

  bool answer_;
  std::mutex mu_;
  std::string raw_;
  size_t scanned_ = 0;
  std::string query_;
  std::vector<std::string> pieces_;
  int pause_ms_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> idle_{0};
  std::thread thread_;
};

}  // namespace kob::testing
