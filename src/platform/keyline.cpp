// The keying line back ends: ppdev data lines, or a serial port's DTR or RTS through modem-control ioctls.
#include "platform/keyline.h"

#include <fcntl.h>
#include <linux/ppdev.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <ctime>
#include <mutex>

#include "platform/ttysignal.h"

namespace kob {
namespace {

// The open lines as the signal handlers see them (they can reach no object): the keying line and
// the PTT may be open together. A slot is free while its descriptor is -1. Slots are taken from
// any thread (the rig thread takes one for each radio it opens): a slot is claimed by exchanging
// its descriptor, and the handler reads how and arg only after it has read a descriptor.
struct endline {
  std::atomic<int> fd{-1};        // lock-free, so a handler may read it
  volatile sig_atomic_t how = 0;  // a keyrelease, by_writing or by_thread
  volatile sig_atomic_t arg = 0;  // the modem bit of a serial line; the answer of a thread; a count
  std::atomic<const char*> bytes{nullptr};  // what is written
};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<const char*>::is_always_lock_free);
constexpr int by_thread = -1;
constexpr int by_writing = -2;
constexpr int claimed = -2;
constexpr int end_slots = 6;
endline ends[end_slots];

int64_t now_ms() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);  // async-signal-safe
  return int64_t{t.tv_sec} * 1000 + t.tv_nsec / 1000000;
}

// Waits for the thread's answer until the deadline, through any signal that breaks the wait.
void await_answer(int fd, int64_t until) {
  for (int64_t left; (left = until - now_ms()) > 0;) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left)) != -1 || errno != EINTR) return;
  }
}

// The lines a handler can let go itself come first, then the threads, each waited for in turn.
void keyup_at_end(bool crash) {
  int saved = errno;
  for (endline& e : ends) {
    int fd = e.fd.load();
    if (fd < 0 || e.how == by_thread) continue;
    int arg = e.arg;
    unsigned char zero = 0;
    if (e.how == by_writing) {
      // A socket whose peer is gone must not raise SIGPIPE on the way out; a line is written.
      const char* bytes = e.bytes.load();
      if (send(fd, bytes, static_cast<size_t>(arg), MSG_NOSIGNAL | MSG_DONTWAIT) < 0 && errno == ENOTSOCK)
        (void)!write(fd, bytes, static_cast<size_t>(arg));
      continue;
    }
    switch (static_cast<keyrelease>(e.how)) {
      case keyrelease::modembit: ioctl(fd, TIOCMBIC, &arg); break;
      case keyrelease::parport: ioctl(fd, PPWDATA, &zero); break;
    }
  }
  for (endline& e : ends) {
    int fd = e.fd.load(), answer = e.arg;
    if (fd < 0 || e.how != by_thread) continue;
    char stale[16];
    while (read(answer, stale, sizeof stale) > 0) {
    }
    char why = crash ? release_crash : release_end;
    int64_t until = now_ms() + (crash ? release_wait_crash_ms : release_wait_end_ms);
    if (write(fd, &why, 1) == 1) await_answer(answer, until);
  }
  errno = saved;
}

int keyup_on_signals(int fd, keyrelease how, int bit) { return keyline_release_at_end(fd, how, bit); }
void keyup_off_signals(int slot) { keyline_release_clear(slot); }

// The slot, filled in, or -1 when all are taken.
int take(int fd, int how, int arg, const char* bytes = nullptr) {
  for (int i = 0; i < end_slots; ++i) {
    endline& e = ends[i];
    int free = -1;
    if (!e.fd.compare_exchange_strong(free, claimed)) continue;
    e.how = how;
    e.arg = arg;
    e.bytes.store(bytes);
    e.fd.store(fd);
    static std::once_flag installed;
    std::call_once(installed, [] { ttysig::at_end(keyup_at_end); });
    return i;
  }
  return -1;
}

constexpr const char* default_keyline = "/dev/parport0";

}  // namespace

int keyline_release_at_end(int fd, keyrelease how, int bit) { return take(fd, static_cast<int>(how), bit); }

int keyline_release_by_writing(int fd, const char* bytes, int n) { return take(fd, by_writing, n, bytes); }

int keyline_release_by_thread(int ask, int answer) { return take(ask, by_thread, answer); }

void keyline_release_clear(int slot) {
  if (slot >= 0 && slot < end_slots) ends[slot].fd.store(-1);
}

namespace {

class ppdevline : public keyline {
 public:
  explicit ppdevline(int fd) : fd_(fd), slot_(keyup_on_signals(fd, keyrelease::parport, 0)) {}
  ~ppdevline() override {
    keyup_off_signals(slot_);
    off();  // never leave the transmitter keyed
    ioctl(fd_, PPRELEASE);
    close(fd_);
  }
  void on() override { put(255); }
  void off() override { put(0); }

 private:
  void put(unsigned char v) { ioctl(fd_, PPWDATA, &v); }
  int fd_;
  int slot_;
};

class serialkeyline : public keyline {
 public:
  serialkeyline(int fd, int bit) : fd_(fd), bit_(bit), slot_(keyup_on_signals(fd, keyrelease::modembit, bit)) {}
  ~serialkeyline() override {
    keyup_off_signals(slot_);
    off();
    close(fd_);
  }
  void on() override { ioctl(fd_, TIOCMBIS, &bit_); }
  void off() override { ioctl(fd_, TIOCMBIC, &bit_); }

 private:
  int fd_;
  int bit_;
  int slot_;
};

// Keys nothing: the keyer runs for its side tone alone.
class noneline : public keyline {
 public:
  void on() override {}
  void off() override {}
};

bool ends_with_line(const std::string& s, const char* name) {
  if (s.size() < 4 || s[s.size() - 4] != ':') return false;
  for (int i = 0; i < 3; ++i)
    if (std::toupper(static_cast<unsigned char>(s[s.size() - 3 + i])) != name[i]) return false;
  return true;
}

}  // namespace

keylineport keyline_parse(const std::string& setting) {
  if (setting.empty()) return {default_keyline, keylineport::kind::parport};
  if (setting == "none") return {"", keylineport::kind::none};
  if (ends_with_line(setting, "DTR")) return {setting.substr(0, setting.size() - 4), keylineport::kind::dtr};
  if (ends_with_line(setting, "RTS")) return {setting.substr(0, setting.size() - 4), keylineport::kind::rts};
  return {setting, keylineport::kind::parport};
}

std::unique_ptr<keyline> keyline_open(const keylineport& port) {
  if (port.how == keylineport::kind::none) return std::make_unique<noneline>();
  if (port.path.empty()) return nullptr;
  if (port.how == keylineport::kind::parport) {
    // Without O_NONBLOCK a serial port named here by mistake (no ":DTR") would hold the open until
    // its carrier came, and the program would hang at start; ppdev itself ignores the flag.
    int fd = open(port.path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    if (ioctl(fd, PPCLAIM) != 0) {
      close(fd);
      return nullptr;
    }
    auto line = std::make_unique<ppdevline>(fd);
    line->off();
    return line;
  }
  int fd = open(port.path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  // A device without modem lines (a pseudo-terminal, a plain file) could never key anything.
  int state = 0;
  if (ioctl(fd, TIOCMGET, &state) != 0) {
    close(fd);
    return nullptr;
  }
  // Opening a serial port raises both lines: drop them at once, so neither keys the transmitter or
  // holds a PTT input that may hang on the other line.
  int both = TIOCM_DTR | TIOCM_RTS;
  ioctl(fd, TIOCMBIC, &both);
  return std::make_unique<serialkeyline>(fd, port.how == keylineport::kind::dtr ? TIOCM_DTR : TIOCM_RTS);
}

std::unique_ptr<keyline> keyline_open(const environment& env) {
  return keyline_open(keyline_parse(env.get("KOB_KEYLINE").value_or("")));
}

}  // namespace kob
