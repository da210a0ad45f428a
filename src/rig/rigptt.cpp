// The radio's PTT: switched through the rig thread, let go on the way out and on a fatal signal.
#include "rig/rigptt.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace kob {
namespace {

constexpr int connect_wait_ms = 500;

// A connection to rigctld that waits at most connect_wait_ms; -1 when none is made.
int spare_connection(const std::string& address) {
  size_t colon = address.rfind(':');
  if (colon == std::string::npos) return -1;
  std::string host = address.substr(0, colon), port = address.substr(colon + 1);
  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(host.c_str(), port.c_str(), &hints, &found) != 0) return -1;
  int fd = -1;
  for (addrinfo* a = found; a && fd < 0; a = a->ai_next) {
    fd = socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) continue;
    if (connect(fd, a->ai_addr, a->ai_addrlen) != 0) {
      pollfd p{fd, POLLOUT, 0};
      int err = 0;
      socklen_t len = sizeof err;
      if (errno != EINPROGRESS || poll(&p, 1, connect_wait_ms) != 1 ||
          getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0 || err != 0) {
        close(fd);
        fd = -1;
      }
    }
  }
  freeaddrinfo(found);
  return fd;
}

}  // namespace

rigptt::rigptt(riglink& link) : link_(link) {
  if (link_.spec().model == 0) fd_ = spare_connection(link_.spec().address);
  if (fd_ >= 0) slot_ = keyline_release_at_end(fd_, keyrelease::rigctld, 0);
}

rigptt::~rigptt() {
  off();
  keyline_release_clear(slot_);
  if (fd_ >= 0) close(fd_);
}

void rigptt::on() {
  keyed_ = true;
  link_.ptt(true);
}

void rigptt::off() {
  if (!keyed_) return;
  keyed_ = false;
  link_.ptt(false);
}

}  // namespace kob
