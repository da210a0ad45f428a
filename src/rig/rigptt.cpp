// The radio's PTT: switched through the rig thread, let go on the way out and on a fatal signal.
#include "rig/rigptt.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/sigthread.h"

namespace kob {
namespace {

constexpr int connect_wait_ms = 500;
constexpr char rigctld_ptt_off[] = "T 0\n";

void close_pair(int (&fds)[2]) {
  for (int& fd : fds) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
}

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
  // rigctld's PTT goes off at once by the spare connection; the thread below still follows, since
  // a daemon started again meanwhile left that connection dead while the link reconnected.
  if (link_.spec().model == 0) fd_ = spare_connection(link_.spec().address);
  if (fd_ >= 0) spare_slot_ = keyline_release_by_writing(fd_, rigctld_ptt_off, sizeof rigctld_ptt_off - 1);
  // No handler may call the rig library: a thread waits for the one that asks. The handler's ends
  // never block; the thread blocks on its ask.
  if (pipe2(ask_, O_CLOEXEC) != 0) return;
  if (pipe2(answer_, O_CLOEXEC | O_NONBLOCK) != 0 || fcntl(ask_[1], F_SETFL, O_NONBLOCK) != 0) {
    close_pair(ask_);
    close_pair(answer_);
    return;
  }
  releaser_ = deaf_thread([this] { let_go_when_asked(); });
  slot_ = keyline_release_by_thread(ask_[1], answer_[0]);
}

rigptt::~rigptt() {
  off();
  keyline_release_clear(slot_);
  keyline_release_clear(spare_slot_);
  if (fd_ >= 0) close(fd_);
  if (releaser_.joinable()) {
    close(ask_[1]);  // the end of its ask ends the thread
    ask_[1] = -1;
    releaser_.join();
  }
  close_pair(ask_);
  close_pair(answer_);
}

void rigptt::let_go_when_asked() {
  for (;;) {
    char why;
    ssize_t n = read(ask_[0], &why, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    // The radio is waited for two thirds of the handler's wait: the rest is for the command.
    int ms = (why == release_crash ? release_wait_crash_ms : release_wait_end_ms) * 2 / 3;
    link_.ptt_let_go(ms);
    char done = 1;
    (void)!write(answer_[1], &done, 1);
  }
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
