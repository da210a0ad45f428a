// The far end of a WinKeyer's line for tests: a pseudo-terminal master that answers as the keyer
// does by its published host protocol (command lengths, host open and its version, the buffer
// with its XOFF status at two thirds, serial and paddle echo, the paddle's break-in, the knob, the
// pin configuration and the PTT's times and its switching).
#pragma once
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>  // std::chrono durations and clocks; <chrono> itself cannot be compiled to CP932
#include <utility>
#include <vector>

#include "cw/winkeyer.h"

namespace kob::testing {

struct wkfarend {
  static constexpr int capacity = 128;  // the keyer's input buffer
  static constexpr uint8_t version_byte = 23;

  int master = -1;
  std::string slave;
  // Set by the test while the far end's thread already runs.
  std::atomic<bool> answers{true};  // false: a keyer that is switched off
  std::atomic<int> char_ms{3};      // how long the keyer takes over one character
  std::atomic<char> no_echo{0};     // a character whose echo never comes back (a keyer of another make)

  std::mutex mu;
  bool open = false;
  uint8_t mode = 0;
  int wpm = 0, weight = 0, potlow = 0, potrange = 0;
  int pins = -1, ptt_lead = -1, ptt_tail = -1;  // -1: never set
  bool ptt = false;      // the PTT output switched on by its command
  std::string air;       // what the keyer sent in Morse, in order
  std::vector<std::string> commands;  // each command with its parameters, as bytes
  std::deque<char> buffer;
  size_t most = 0;       // the fullest the buffer ever was
  bool overflowed = false;
  bool breakin = false;
  uint8_t laststatus = 0;

  std::atomic<bool> quit{false};
  std::thread runner;

  // running false: the far end answers once start() is called (a test that forks first, so the
  // child is forked from a process of one thread).
  explicit wkfarend(bool running = true) {
    master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return;
    slave = ptsname(master);
    if (running) start();
  }
  void start() { runner = std::thread([this] { run(); }); }
  ~wkfarend() {
    quit = true;
    if (runner.joinable()) runner.join();
    if (master >= 0) close(master);
  }

  // The operator's paddle: the buffer is dropped, break-in reported, the paddle's text echoed.
  void paddle(const std::string& text) {
    std::lock_guard g(mu);
    buffer.clear();
    breakin = true;
    status();
    air += text;
    if (mode & 0x40) send(text);
    breakin = false;
    status();
  }
  // The speed knob moved to a step above its lowest speed.
  void knob(int step) {
    std::lock_guard g(mu);
    send(std::string(1, static_cast<char>(0x80 | step)));
  }
  bool has_command(const std::string& bytes) {
    std::lock_guard g(mu);
    for (auto& c : commands)
      if (c == bytes) return true;
    return false;
  }
  std::string sent() {
    std::lock_guard g(mu);
    return air;
  }
  bool keyed() {
    std::lock_guard g(mu);
    return ptt;
  }

 private:
  // Parameter bytes after each command byte 0x00 to 0x1F (Load Defaults takes fifteen).
  static int params(uint8_t c) {
    static const int n[32] = {1, 1, 1, 1, 2, 3, 1, 0, 0, 1, 0, 1, 1, 1, 1, 15,
                              1, 1, 1, 0, 1, 0, 1, 1, 1, 1, 1, 2, 1, 1, 0, 0};
    return n[c];
  }
  void send(const std::string& bytes) {
    if (!bytes.empty()) (void)!::write(master, bytes.data(), bytes.size());
  }
  void status() {
    uint8_t s = 0xC0 | (buffer.empty() ? 0 : 0x04) | (breakin ? 0x02 : 0) |
                (buffer.size() * 3 > capacity * 2 ? 0x01 : 0);
    if (s != laststatus) send(std::string(1, static_cast<char>(s)));
    laststatus = s;
  }
  void command(const std::string& c) {
    commands.push_back(c);
    uint8_t op = static_cast<uint8_t>(c[0]);
    if (op == 0x00) {
      if (c[1] == 0x02 && answers) {
        open = true;
        send(std::string(1, static_cast<char>(version_byte)));
      }
      if (c[1] == 0x03) open = false;
      return;
    }
    if (!open) return;
    switch (op) {
      case 0x02: wpm = static_cast<uint8_t>(c[1]); break;
      case 0x03: weight = static_cast<uint8_t>(c[1]); break;
      case 0x04: ptt_lead = static_cast<uint8_t>(c[1]); ptt_tail = static_cast<uint8_t>(c[2]); break;
      case 0x05: potlow = static_cast<uint8_t>(c[1]); potrange = static_cast<uint8_t>(c[2]); break;
      case 0x08: if (!buffer.empty()) buffer.pop_back(); break;
      case 0x09: pins = static_cast<uint8_t>(c[1]); break;
      case 0x0A: buffer.clear(); break;
      case 0x0E: mode = static_cast<uint8_t>(c[1]); break;
      case 0x15: send(std::string(1, static_cast<char>(laststatus ? laststatus : 0xC0))); break;
      case 0x18: ptt = c[1] != 0; break;
      default: break;
    }
  }
  void run() {
    std::string pending;  // a command whose parameters have not all come
    auto next_key = std::chrono::steady_clock::now();
    while (!quit) {
      pollfd p{master, POLLIN, 0};
      poll(&p, 1, 1);
      char in[256];
      ssize_t r = ::read(master, in, sizeof in);
      std::lock_guard g(mu);
      for (ssize_t i = 0; i < r; ++i) {
        uint8_t b = static_cast<uint8_t>(in[i]);
        if (pending.empty() && b >= 0x20) {
          if (!open) continue;
          if (buffer.size() >= capacity) overflowed = true;
          else buffer.push_back(static_cast<char>(b));
          most = std::max(most, buffer.size());
          continue;
        }
        pending += static_cast<char>(b);
        if (static_cast<int>(pending.size()) == 1 + params(static_cast<uint8_t>(pending[0]))) {
          command(pending);
          pending.clear();
        }
      }
      auto now = std::chrono::steady_clock::now();
      if (!buffer.empty() && now >= next_key) {
        char c = buffer.front();
        buffer.pop_front();
        air += c;
        if ((mode & 0x04) && c != no_echo) send(std::string(1, c));
        next_key = now + std::chrono::milliseconds(char_ms.load());
      }
      if (open) status();
    }
  }
};

// A WinKeyer on the far end's line with its own PTT keyed (KOB_PTT=keyer), kept keyed by what is
// returned; null when the keyer did not open.
inline std::shared_ptr<void> keyed_winkeyer(const std::string& slave) {
  std::unique_ptr<winkeyer> k = winkeyer::open(winkeyerspec{slave});
  std::unique_ptr<keyline> ptt = k ? k->own_ptt(50, 150) : nullptr;
  if (!ptt) return nullptr;
  ptt->on();
  return std::make_shared<std::pair<std::unique_ptr<winkeyer>, std::unique_ptr<keyline>>>(std::move(k), std::move(ptt));
}

}  // namespace kob::testing
