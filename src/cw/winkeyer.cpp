// The WinKeyer's host protocol: the opening exchange, commands, and what the keyer reports.
#include "cw/winkeyer.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/itimer.h"

namespace kob {
namespace {

constexpr int put_wait_ms = 1000;
constexpr int close_drain_ms = 200;
// A keyer that has said nothing for this long has sent all it held, even when an echo was lost.
constexpr int64_t quiet_ns = 2'000'000'000;
constexpr int read_chunk = 64;

// The characters the keyer's Morse table holds; the others would never be echoed.
bool keyable(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || std::strchr(" \"'()+,-./:;=?", c);
}

bool is_text(uint8_t c) { return c >= 0x20 && c < 0x7F; }

}  // namespace

winkeyer::winkeyer(std::unique_ptr<serialdev> line)
    : textkeyer(wk::min_wpm, wk::max_wpm), line_(std::move(line)) {}

std::unique_ptr<winkeyer> winkeyer::open(const winkeyerspec& spec, int open_ms) {
  std::unique_ptr<serialdev> line = serial_open(spec.path);
  if (!line) return nullptr;
  return open(std::move(line), spec.weight, open_ms);
}

std::unique_ptr<winkeyer> winkeyer::open(std::unique_ptr<serialdev> line, int weight, int open_ms) {
  if (!line || line->setline(wk::baud, wk::line_mode) != 0) return nullptr;
  std::unique_ptr<winkeyer> k(new winkeyer(std::move(line)));
  // What the keyer said before the program came is no answer to the opening.
  std::array<uint8_t, read_chunk> buf;
  bool brk = false;
  while (k->line_->read(buf.data(), read_chunk, brk) > 0) {
  }
  // Three null commands first, so a keyer left halfway in a command takes the open as one.
  if (k->put({wk::null, wk::null, wk::null, wk::admin, wk::admin_open}) != 0) return nullptr;
  for (;;) {
    int got = k->line_->wait(sioready::read, open_ms);
    if (got <= 0 || !(got & sioready::read)) return nullptr;
    int n = k->line_->read(buf.data(), 1, brk);
    if (n < 0) return nullptr;
    if (n == 1 && buf[0] < wk::pot_tag) {
      k->version_ = buf[0];
      break;
    }
  }
  const std::string setup = {
      static_cast<char>(wk::mode), static_cast<char>(wk::mode_paddle_echo | wk::mode_serial_echo),
      static_cast<char>(wk::potsetup), static_cast<char>(wk::pot_low), static_cast<char>(wk::pot_range), 0,
      static_cast<char>(wk::weight), static_cast<char>(weight),
      static_cast<char>(wk::speed), static_cast<char>(k->wpm()),
      static_cast<char>(wk::status)};
  if (k->put(setup) != 0) return nullptr;
  return k;
}

winkeyer::~winkeyer() {
  ptt_end();
  if (version_ == 0) return;
  if (put({wk::clear, wk::admin, wk::admin_close}) == 0) line_->drain(close_drain_ms);
}

int winkeyer::put(const std::string& bytes) {
  std::lock_guard lock(put_mu_);
  size_t done = 0;
  while (done < bytes.size()) {
    int n = line_->write(reinterpret_cast<const uint8_t*>(bytes.data()) + done,
                         static_cast<int>(bytes.size() - done));
    if (n < 0) return -1;
    done += static_cast<size_t>(n);
    if (done < bytes.size() && line_->wait(sioready::write, put_wait_ms) <= 0) return -1;
  }
  return 0;
}

int winkeyer::wait(unsigned want, int wait_ms) {
  unsigned ask = want & sioready::read;
  if (want & sioready::write) {
    if (owed_ >= winkeyer_owed_max && monotonic_ns() - heard_ns_ > quiet_ns) owed_ = 0;
    if (!xoff_ && owed_ < winkeyer_owed_max)
      ask |= sioready::write;
    else if (owed_ >= winkeyer_owed_max)
      wait_ms = wait_ms < 0 ? quiet_ns / 1'000'000 : std::min<int64_t>(wait_ms, quiet_ns / 1'000'000);
  }
  return line_->wait(ask, wait_ms);
}

int winkeyer::write(const uint8_t* buf, int n) {
  int room = xoff_ ? 0 : winkeyer_owed_max - owed_;
  int take = 0;
  for (; take < n; ++take) {
    if (!is_text(buf[take])) continue;
    if (room == 0) break;
    --room;
  }
  if (take == 0) return 0;
  return textkeyer::write(buf, take);
}

int winkeyer::send_text(std::string_view text) {
  std::string keyed;
  for (char c : text)
    if (keyable(c)) keyed += c;
  if (keyed.empty()) return 0;
  owed_ += static_cast<int>(keyed.size());
  return put(keyed);
}

int winkeyer::send_stop() {
  owed_ = 0;
  return put({wk::clear});
}

int winkeyer::send_speed(int wpm) { return put({wk::speed, static_cast<char>(wpm)}); }

int winkeyer::ptt_setup(int lead_ms, int tail_ms) {
  auto units = [](int ms) {
    return static_cast<char>(std::clamp((ms + wk::ptt_unit_ms - 1) / wk::ptt_unit_ms, 0, wk::ptt_most_units));
  };
  return put({wk::pinconfig, static_cast<char>(wk::pin_ptt | wk::pin_sidetone | wk::pin_key1),
              wk::ptt_times, units(lead_ms), units(tail_ms)});
}

int winkeyer::send_ptt(bool on) { return put({wk::ptt, static_cast<char>(on ? 1 : 0)}); }

// Three nulls first: the handler may come halfway in a command, whose parameters they complete.
// Then the buffer cleared and the PTT let go.
std::string_view winkeyer::ptt_release() const {
  static constexpr char off[] = {wk::null, wk::null, wk::null, wk::clear, wk::ptt, 0};
  return {off, sizeof off};
}

int winkeyer::send_backspace() {
  if (owed_ > 0) --owed_;
  return put({wk::backspace});
}

int winkeyer::read(uint8_t* buf, int n, bool& brk) {
  std::array<uint8_t, read_chunk> in;
  int got = line_->read(in.data(), std::min(n, read_chunk), brk);
  if (got < 0) return -1;
  if (got > 0) heard_ns_ = monotonic_ns();
  uint8_t* out = buf;
  int room = n;
  for (int i = 0; i < got; ++i) take(in[static_cast<size_t>(i)], out, room);
  return static_cast<int>(out - buf);
}

void winkeyer::take(uint8_t b, uint8_t*& out, int& room) {
  if ((b & wk::status_mask) == wk::status_tag) {
    xoff_ = b & wk::st_xoff;
    bool breakin = b & wk::st_breakin;
    // The paddle empties the keyer's buffer: nothing more is owed, what follows is the paddle's.
    if (breakin && !breakin_) {
      report().breakins.fetch_add(1);
      owed_ = 0;
    }
    breakin_ = breakin;
    return;
  }
  if ((b & wk::pot_mask) == wk::pot_tag) {
    int wpm = wk::pot_low + std::min<int>(b & wk::pot_value, wk::pot_range);
    speed_from_keyer(wpm);
    put({wk::speed, static_cast<char>(wpm)});
    return;
  }
  if (owed_ > 0) {
    --owed_;  // the echo of a character from the buffer: the link showed it when it was sent
    return;
  }
  if (room > 0) {
    *out++ = b;
    --room;
  }
}

}  // namespace kob
