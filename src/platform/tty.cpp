// The real terminal's byte stream: raw modes, poll()-based reads, whole writes.
#include "platform/tty.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <string>

#include "platform/ttysignal.h"

namespace kob {
namespace {

constexpr int max_report_col = 9999;
constexpr int measure_ms = 500;  // how long the terminal may take to report the cursor
// A look without waiting this soon after the terminal was found empty is answered from that
// finding: the key's own hooks (the mouse's pump) then cost no second poll. Bytes that came
// in between are read by the wait that follows.
constexpr long drained_ns = 1000000;

long monotonic_ns() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1000000000L + ts.tv_nsec;
}

long monotonic_ms() { return monotonic_ns() / 1000000; }

termios make_raw(termios t) {
  t.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  t.c_cflag |= CS8;
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  return t;
}

}  // namespace

int cursor_report_col(std::string_view t, size_t& length) {
  // ESC [ digits ; digits R
  size_t i = 0;
  auto at = [&](size_t k) { return k < t.size() ? t[k] : '\0'; };
  if (at(0) != '\x1b') return -1;
  if (t.size() < 2) return 0;
  if (at(1) != '[') return -1;
  i = 2;
  int fields = 0, col = 0;
  for (;;) {
    if (i >= t.size()) return 0;
    if (i - 2 > 16) return -1;
    char c = t[i];
    if (c >= '0' && c <= '9') {
      // No screen is 10000 columns wide: a longer number (or digits typed meanwhile) is no answer.
      if (fields == 1 && col > max_report_col / 10) return -1;
      if (fields == 1) col = col * 10 + (c - '0');
    } else if (c == ';' && fields == 0) {
      fields = 1;
    } else if (c == 'R' && fields == 1 && col > 0) {
      length = i + 1;
      return col;
    } else {
      return -1;
    }
    ++i;
  }
}

int tty::start() {
  if (started_) return 0;
  termios saved{};
  if (!isatty(in_) || tcgetattr(in_, &saved) != 0) return -1;
  termios raw = make_raw(saved);
  if (!ttysig::arm(in_, out_, saved, raw)) return -2;
  tcsetattr(in_, TCSANOW, &raw);
  started_ = true;
  suspended_ = false;
  gone_ = false;
  write(std::string(tty_setup));
  ambiguous_ = measure_ambiguous();
  ttysig::take_redraw();
  return 0;
}

void tty::stop() {
  if (!started_) return;
  ttysig::disarm();
  started_ = false;
}

void tty::suspend() {
  if (!started_ || suspended_) return;
  ttysig::leave();
  suspended_ = true;
}

void tty::resume() {
  if (!started_ || !suspended_) return;
  ttysig::enter();
  suspended_ = false;
}

void tty::mouse_report(bool on) {
  if (started_) ttysig::mouse(on);
}

termsize tty::size() const {
  winsize ws{};
  if ((ioctl(out_, TIOCGWINSZ, &ws) == 0 || ioctl(in_, TIOCGWINSZ, &ws) == 0) && ws.ws_col > 0 &&
      ws.ws_row > 0)
    return termsize{ws.ws_col, ws.ws_row};
  return termsize{};
}

bool tty::take_redraw() { return ttysig::take_redraw(); }

// Writes an ambiguous-width character at the top left and asks where the cursor went.
int tty::measure_ambiguous() {
  write("\x1b[H\xe2\x94\x80\x1b[6n");
  std::string got;
  int width = 1;
  answered_ = false;
  // A deadline, not a count of empty polls: keys that keep coming (a held key, a paste)
  // must not keep a terminal that never answers in the measurement.
  const long deadline = monotonic_ms() + measure_ms;
  for (long left = measure_ms; left > 0 && !gone_; left = deadline - monotonic_ms()) {
    if (fill(static_cast<int>(std::min(left, 20L))) == 0) continue;
    got.append(pending_.begin(), pending_.end());
    pending_.clear();
    size_t at = 0, len = 0;
    int col = -1;
    for (at = got.find('\x1b'); at != std::string::npos; at = got.find('\x1b', at + 1)) {
      col = cursor_report_col(std::string_view(got).substr(at), len);
      if (col > 0) break;
    }
    if (col > 0) {
      width = ambiguous_columns(col);
      answered_ = true;
      got.erase(at, len);
      break;
    }
  }
  // Keys typed meanwhile stay for the key decoder, in order.
  pending_.insert(pending_.begin(), got.begin(), got.end());
  write("\x1b[H\x1b[2K");
  return width;
}

// Reads what is there into pending_; the number of bytes, 0 on a timeout or a signal.
int tty::fill(int wait_ms) {
  if (gone_) {
    // Nothing will come: wait as asked instead of returning at once, so no caller spins.
    if (wait_ms != 0) poll(nullptr, 0, wait_ms < 0 ? 1000 : wait_ms);
    return 0;
  }
  if (wait_ms == 0 && drained_ns_ != 0 && monotonic_ns() - drained_ns_ < drained_ns) return 0;
  fds_.clear();
  fds_.push_back({in_, POLLIN, 0});
  fds_.push_back({ttysig::wakefd(), POLLIN, 0});  // a negative fd is skipped by poll()
  if (watch_)
    for (const pollfd& p : watch_->polls()) fds_.push_back(p);
  int n = poll(fds_.data(), fds_.size(), wait_ms);
  drained_ns_ = 0;
  if (n < 0) return 0;  // a signal: whatever it brought is looked at again
  if (fds_[1].fd >= 0 && (fds_[1].revents & POLLIN)) ttysig::drain();
  if (!(fds_[0].revents & (POLLIN | POLLHUP | POLLERR))) {
    drained_ns_ = monotonic_ns();
    return 0;
  }
  unsigned char buf[256];
  ssize_t r = ::read(in_, buf, sizeof buf);
  if (r > 0) {
    // A read that did not fill the buffer took all there was.
    if (static_cast<size_t>(r) < sizeof buf) drained_ns_ = monotonic_ns();
    pending_.insert(pending_.end(), buf, buf + r);
    return static_cast<int>(r);
  }
  if (r == 0 || (errno != EINTR && errno != EAGAIN)) gone_ = true;
  return 0;
}

int tty::readbyte(int wait_ms) {
  if (pending_.empty()) fill(wait_ms);
  if (pending_.empty()) return -1;
  int b = pending_.front();
  pending_.pop_front();
  return b;
}

void tty::write(std::string_view bytes) {
  if (gone_) return;
  ttysig::hold h;
  while (!bytes.empty()) {
    ssize_t w = ::write(out_, bytes.data(), bytes.size());
    if (w < 0 && errno == EINTR) continue;
    if (w < 0 && errno == EAGAIN) {
      pollfd p{out_, POLLOUT, 0};
      poll(&p, 1, 100);
      continue;
    }
    if (w <= 0) {
      gone_ = true;
      return;
    }
    bytes.remove_prefix(static_cast<size_t>(w));
  }
}

}  // namespace kob
