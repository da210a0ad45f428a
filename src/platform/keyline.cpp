// The keying line back ends: ppdev data lines, or a serial port's DTR or RTS through modem-control ioctls.
#include "platform/keyline.h"

#include <fcntl.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <csignal>
#include <cctype>

#include "platform/ttysignal.h"

namespace kob {
namespace {

// The open lines as the signal handlers see them (they can reach no object): the keying line and
// the PTT may be open together. A slot is free while its descriptor is -1.
struct endline {
  volatile sig_atomic_t fd = -1;
  volatile sig_atomic_t how = 0;
  volatile sig_atomic_t bit = 0;  // the modem bit of a serial line
};
constexpr int end_slots = 4;
endline ends[end_slots];
constexpr char rigctld_ptt_off[] = "T 0\n";

void keyup_at_end() {
  for (endline& e : ends) {
    int fd = e.fd;
    if (fd < 0) continue;
    int bit = e.bit;
    unsigned char zero = 0;
    switch (static_cast<keyrelease>(e.how)) {
      case keyrelease::modembit: ioctl(fd, TIOCMBIC, &bit); break;
      case keyrelease::parport: ioctl(fd, PPWDATA, &zero); break;
      case keyrelease::rigctld: (void)!write(fd, rigctld_ptt_off, sizeof rigctld_ptt_off - 1); break;
    }
  }
}

int keyup_on_signals(int fd, keyrelease how, int bit) { return keyline_release_at_end(fd, how, bit); }
void keyup_off_signals(int slot) { keyline_release_clear(slot); }

constexpr const char* default_keyline = "/dev/parport0";

}  // namespace

int keyline_release_at_end(int fd, keyrelease how, int bit) {
  for (int i = 0; i < end_slots; ++i) {
    endline& e = ends[i];
    if (e.fd >= 0) continue;
    e.how = static_cast<int>(how);
    e.bit = bit;
    e.fd = fd;
    ttysig::at_end(keyup_at_end);
    return i;
  }
  return -1;
}

void keyline_release_clear(int slot) {
  if (slot >= 0 && slot < end_slots) ends[slot].fd = -1;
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
