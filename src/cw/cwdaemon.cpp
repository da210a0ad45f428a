// cwdaemon's requests: one datagram of text each, escaped requests for speed and abort.
#include "cw/cwdaemon.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>

namespace kob {
namespace {

constexpr char esc = 27;
constexpr char req_speed = '2';
constexpr char req_abort = '4';
constexpr char req_ptt = 'a';        // 1 on, 0 off
constexpr char req_ptt_delay = 'd';  // ms before the CW, which cwdaemon keys its PTT around
constexpr int refusal_wait_ms = 200;  // a service that is not there answers the first request so soon

// Characters whose sign the link's Morse table and cwdaemon write differently; to 0: none of
// cwdaemon's stands for it, or cwdaemon reads it as a request ("+" and "-" change its speed).
struct charmap {
  char link, daemon;
};
constexpr std::array<charmap, 11> charmaps{{
    {'+', '*'},  // AR
    {'!', '>'},  // BK
    {'<', '!'},  // SN
    {'*', 'X'},
    {'^', '&'},  // AS
    {'#', ' '},
    {'$', ' '},
    {'&', ' '},
    {'-', 0},
    {'%', 0},
    {'~', 0},
}};

}  // namespace

std::string cwdaemon_text(std::string_view text) {
  std::string out;
  for (char c : text) {
    char to = c;
    for (const charmap& m : charmaps)
      if (m.link == c) to = m.daemon;
    if (to) out += to;
  }
  return out;
}

std::unique_ptr<cwdaemonline> cwdaemonline::open(const std::string& host, const std::string& port) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_DGRAM;
  addrinfo* found = nullptr;
  if (host.empty() || port.empty() || getaddrinfo(host.c_str(), port.c_str(), &hints, &found) != 0)
    return nullptr;
  int fd = -1;
  for (addrinfo* a = found; a && fd < 0; a = a->ai_next) {
    fd = socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
    if (fd >= 0 && connect(fd, a->ai_addr, a->ai_addrlen) != 0) {
      ::close(fd);
      fd = -1;
    }
  }
  freeaddrinfo(found);
  if (fd < 0) return nullptr;
  std::unique_ptr<cwdaemonline> line(new cwdaemonline(fd));
  if (line->send_speed(line->wpm()) != 0) return nullptr;
  // A port where nothing listens answers with a refusal, which the socket then reports.
  pollfd p{fd, POLLERR, 0};
  if (poll(&p, 1, refusal_wait_ms) > 0 && (p.revents & POLLERR)) return nullptr;
  return line;
}

cwdaemonline::cwdaemonline(int fd) : textkeyer(cwdaemon_min_wpm, cwdaemon_max_wpm), fd_(fd) {}

cwdaemonline::~cwdaemonline() {
  ptt_end();
  ::close(fd_);
}

int cwdaemonline::request(const std::string& packet) {
  for (;;) {
    ssize_t n = ::send(fd_, packet.data(), packet.size(), MSG_NOSIGNAL);
    if (n >= 0) return 0;
    if (errno == EINTR) continue;
    // A full socket buffer drops the datagram, as a full transmit ring drops a byte.
    return errno == EAGAIN || errno == EWOULDBLOCK ? 0 : -1;
  }
}

int cwdaemonline::send_text(std::string_view text) {
  std::string t = cwdaemon_text(text);
  return t.empty() ? 0 : request(t);
}

int cwdaemonline::send_stop() { return request(std::string{esc, req_abort}); }

int cwdaemonline::send_speed(int wpm) {
  return request(std::string{esc, req_speed} + std::to_string(wpm));
}

int cwdaemonline::ptt_setup(int lead_ms, int) {
  int ms = std::clamp(lead_ms, cwdaemon_ptt_min_ms, cwdaemon_ptt_max_ms);
  return request(std::string{esc, req_ptt_delay} + std::to_string(ms));
}

int cwdaemonline::send_ptt(bool on) { return request(std::string{esc, req_ptt, on ? '1' : '0'}); }

// A datagram of its own, written to the connected socket.
std::string_view cwdaemonline::ptt_release() const {
  static constexpr char off[] = {esc, req_ptt, '0'};
  return {off, sizeof off};
}

}  // namespace kob
