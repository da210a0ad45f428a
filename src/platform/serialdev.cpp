// A terminal device as the serial line: termios2 for every rate (76800 through BOTHER), poll and eventfd.
// This file speaks the kernel's termios2 directly, so it must not include glibc's <termios.h>.
#include "platform/serialdev.h"

#include <asm/termbits.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace kob {
namespace {

constexpr int drain_step_ms = 10;

struct ratecode {
  int baud;
  unsigned code;
};

// Rates with a code of their own; any other goes through BOTHER and the speed fields.
constexpr ratecode ratecodes[] = {
    {50, B50},       {75, B75},       {110, B110},     {134, B134},       {150, B150},
    {200, B200},     {300, B300},     {600, B600},     {1200, B1200},     {1800, B1800},
    {2400, B2400},   {4800, B4800},   {9600, B9600},   {19200, B19200},   {38400, B38400},
    {57600, B57600}, {115200, B115200}, {230400, B230400}, {460800, B460800},
};

}  // namespace

// The 8251 mode byte: bits 2-3 the length (5 to 8 bits), bit 4 parity on, bit 5 even, bits 6-7 stop bits.
unsigned serial_modeflags(uint8_t mode) {
  static constexpr unsigned sizes[] = {CS5, CS6, CS7, CS8};
  unsigned f = sizes[(mode >> 2) & 3];
  if (mode & 0x10) f |= (mode & 0x20) ? PARENB : (PARENB | PARODD);
  // 1.5 stop bits has no termios form; two is the nearer safe choice. 00 (sync mode) counts as one.
  if ((mode >> 6) >= 2) f |= CSTOPB;
  return f;
}

namespace {

unsigned ttybits(unsigned lines) {
  unsigned b = 0;
  if (lines & modemline::dtr) b |= TIOCM_DTR;
  if (lines & modemline::rts) b |= TIOCM_RTS;
  return b;
}

class ttymodem : public modemctl {
 public:
  explicit ttymodem(int fd) : fd_(fd) {}
  int drop(unsigned lines) override { return change(TIOCMBIC, lines); }
  int raise(unsigned lines) override { return change(TIOCMBIS, lines); }

 private:
  int change(unsigned long req, unsigned lines) {
    int bits = static_cast<int>(ttybits(lines));
    return ioctl(fd_, req, &bits) == 0 ? 0 : -1;
  }
  int fd_;
};

class ttyserial : public serialdev {
 public:
  ttyserial(int fd, int efd) : fd_(fd), efd_(efd), modem_(fd) {}
  ~ttyserial() override {
    // Closing a serial port waits for its output to drain, at 75 baud for minutes: drop it instead,
    // as the old driver dropped what was left in its ring.
    ioctl(fd_, TCFLSH, TCOFLUSH);
    close(fd_);
    close(efd_);
  }

  void drain(int wait_ms) override {
    for (int waited = 0;; waited += drain_step_ms) {
      int queued = 0;
      if (ioctl(fd_, TIOCOUTQ, &queued) != 0 || queued == 0 || waited >= wait_ms) break;
      usleep(drain_step_ms * 1000);
    }
    // The last bytes may still stand in the adapter: one more step lets them out.
    usleep(drain_step_ms * 1000);
  }

  int setline(int baud, uint8_t mode) override {
    struct termios2 t {};
    if (ioctl(fd_, TCGETS2, &t) != 0) return -1;
    t.c_iflag &= ~static_cast<unsigned>(IGNBRK | BRKINT | ISTRIP | INLCR | IGNCR | ICRNL | IXON |
                                        IXOFF | IXANY | INPCK | IGNPAR | IUCLC | IMAXBEL);
    // A break arrives marked as FF 00 00, so it can be told from a received 0.
    t.c_iflag |= PARMRK;
    t.c_oflag &= ~static_cast<unsigned>(OPOST);
    t.c_lflag &= ~static_cast<unsigned>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    t.c_cflag &= ~static_cast<unsigned>(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS | CBAUD | CIBAUD);
    t.c_cflag |= CREAD | CLOCAL | serial_modeflags(mode);
    unsigned code = BOTHER;
    for (const ratecode& r : ratecodes)
      if (r.baud == baud) code = r.code;
    t.c_cflag |= code;
    t.c_ispeed = static_cast<speed_t>(baud);
    t.c_ospeed = static_cast<speed_t>(baud);
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    return ioctl(fd_, TCSETS2, &t) == 0 ? 0 : -1;
  }

  int wait(unsigned want, int wait_ms) override {
    pollfd p[2] = {{efd_, POLLIN, 0}, {fd_, 0, 0}};
    if (want & sioready::read) p[1].events |= POLLIN;
    if (want & sioready::write) p[1].events |= POLLOUT;
    nfds_t n = p[1].events ? 2 : 1;
    int r = poll(p, n, wait_ms);
    if (r < 0) return errno == EINTR ? 0 : -1;
    int got = 0;
    if (p[0].revents & POLLIN) {
      uint64_t v;
      // EAGAIN only means another wait took the count first.
      [[maybe_unused]] ssize_t taken = ::read(efd_, &v, sizeof v);
      got |= sioready::woken;
    }
    if (n == 2) {
      // Bytes that came before a hang-up are still read; the failure shows once they are taken.
      if (p[1].revents & POLLIN)
        got |= sioready::read;
      else if (p[1].revents & (POLLERR | POLLHUP | POLLNVAL))
        return -1;
      if (p[1].revents & POLLOUT) got |= sioready::write;
    }
    return got;
  }

  int read(uint8_t* buf, int n, bool& brk) override {
    raw_.resize(static_cast<size_t>(n));
    ssize_t got = ::read(fd_, raw_.data(), raw_.size());
    if (got < 0) return (errno == EAGAIN || errno == EINTR) ? 0 : -1;
    // A raw line reads 0 both when it is empty and when it has hung up; only the hang-up is a failure.
    // An empty read happens when another reader of the device took the bytes first.
    if (got == 0) return hungup() ? -1 : 0;
    int out = 0;
    for (ssize_t i = 0; i < got; ++i) {
      uint8_t b = raw_[static_cast<size_t>(i)];
      switch (mark_) {
        case 0:
          if (b == 0xFF)
            mark_ = 1;
          else
            buf[out++] = b;
          break;
        case 1:  // FF FF is a received FF; FF 00 opens a marked byte
          if (b == 0) {
            mark_ = 2;
          } else {
            buf[out++] = 0xFF;
            mark_ = 0;
          }
          break;
        default:  // FF 00 00 is a break; FF 00 x a byte with a line error, kept
          if (b == 0) brk = true;
          buf[out++] = b;
          mark_ = 0;
          break;
      }
    }
    return out;
  }

  int write(const uint8_t* buf, int n) override {
    ssize_t put = ::write(fd_, buf, static_cast<size_t>(n));
    if (put < 0) return (errno == EAGAIN || errno == EINTR) ? 0 : -1;
    return static_cast<int>(put);
  }

  void wake() override {
    uint64_t one = 1;
    // Fails only when the counter is full, and then the mover wakes anyway.
    [[maybe_unused]] ssize_t put = ::write(efd_, &one, sizeof one);
  }

  modemctl& lines() override { return modem_; }
  int fd() const override { return fd_; }

 private:
  bool hungup() {
    pollfd p{fd_, POLLIN, 0};
    return poll(&p, 1, 0) > 0 && (p.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0;
  }

  int fd_;
  int efd_;
  ttymodem modem_;
  int mark_ = 0;  // bytes of a FF-marked sequence seen so far
  std::vector<uint8_t> raw_;
};

}  // namespace

std::unique_ptr<serialdev> serial_open(const std::string& path) {
  int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct termios2 t {};
  if (ioctl(fd, TCGETS2, &t) != 0) {
    close(fd);
    return nullptr;
  }
  int efd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (efd < 0) {
    close(fd);
    return nullptr;
  }
  return std::make_unique<ttyserial>(fd, efd);
}

int serial_getrate(int fd) {
  struct termios2 t {};
  if (ioctl(fd, TCGETS2, &t) != 0) return -1;
  unsigned code = t.c_cflag & CBAUD;
  if (code != BOTHER)
    for (const ratecode& r : ratecodes)
      if (r.code == code) return r.baud;
  return static_cast<int>(t.c_ospeed);
}

}  // namespace kob
