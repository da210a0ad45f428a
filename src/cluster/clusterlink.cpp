// The cluster node's socket on the caller's thread: the name looked up without waiting
// (getaddrinfo_a, asked at each pass), a connect that does not block, the login call sent at the
// node's prompt, lines assembled under a cap, and a growing wait between tries.
#include "cluster/clusterlink.h"

#include <netdb.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>

namespace kob {
namespace {

constexpr size_t outmax = 4096;          // commands typed ahead of a node that does not read
constexpr uint64_t resolve_poll_ms = 50;  // the resolver has no descriptor to wake the wait
constexpr std::string_view default_port = "7300";  // DX Spider's own

std::optional<int> port_read(std::string_view text) {
  int n = 0;
  auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (text.empty() || err != std::errc{} || end != text.data() + text.size() || n < 1 || n > 65535)
    return std::nullopt;
  return n;
}

// A login call as the nodes take it: letters, digits, "/" and "-" (a second login's "-2").
bool logincall_ok(std::string_view c) {
  if (c.size() < 3 || c.size() > 12) return false;
  for (char ch : c)
    if (!((ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '/' || ch == '-')) return false;
  return true;
}

std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

// The prompt of a node waiting for the call: "login: ", "Please enter your call: ", "Call: ".
bool asks_call(std::string_view partial) {
  std::string u = upper(partial);
  while (!u.empty() && u.back() == ' ') u.pop_back();
  if (u.empty() || (u.back() != ':' && u.back() != '>')) return false;
  return u.find("LOGIN") != std::string::npos || u.find("CALL") != std::string::npos;
}

}  // namespace

struct clusterlink::lookup {
  gaicb cb{};
  addrinfo hints{};
  std::string host, port;
  ~lookup() {
    if (cb.ar_result) freeaddrinfo(cb.ar_result);
  }
};

clustersetup clustersettings_from(const environment& env, std::string_view owncall) {
  std::string addr = env.get("KOB_CLUSTER").value_or("");
  if (addr.empty()) return {};
  clustersettings s;
  std::string_view a = addr, portpart = default_port;
  if (a.front() == '[') {
    size_t close = a.find(']');
    if (close == std::string_view::npos || (close + 1 < a.size() && a[close + 1] != ':'))
      return {std::nullopt, "KOB_CLUSTER のアドレスが不正です。"};
    s.host = std::string(a.substr(1, close - 1));
    if (close + 1 < a.size()) portpart = a.substr(close + 2);
  } else if (size_t colon = a.rfind(':'); colon != std::string_view::npos) {
    s.host = std::string(a.substr(0, colon));
    portpart = a.substr(colon + 1);
  } else {
    s.host = addr;
  }
  std::optional<int> port = port_read(portpart);
  if (!port) return {std::nullopt, "KOB_CLUSTER のポート番号が不正です。"};
  s.port = *port;
  if (s.host.empty()) return {std::nullopt, "KOB_CLUSTER のアドレスが不正です。"};
  std::string call = env.get("KOB_CLUSTER_CALL").value_or("");
  s.call = upper(call.empty() ? owncall : std::string_view(call));
  if (!logincall_ok(s.call))
    return {std::nullopt, "ログインのコールサイン (KOB_CLUSTER_CALL か CAL=) がありません。"};
  return {s, {}};
}

clusterlink::clusterlink(clustersettings s, receiver got, timing t)
    : s_(std::move(s)), got_(std::move(got)), t_(t), backoff_ms_(t.retry_ms) {}

clusterlink::~clusterlink() {
  closefd();
  // A lookup the resolver still holds cannot be freed under it: it is left to the end of the run.
  if (req_ && gai_cancel(&req_->cb) == EAI_NOTCANCELED) return;
  delete req_;
}

void clusterlink::set(clusterstate st) {
  if (st == state_) return;
  state_ = st;
  ++changes_;
}

void clusterlink::closefd() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void clusterlink::fail(uint64_t now, clusterfail kind, std::string why) {
  closefd();
  // A node that kept the link a while starts the waits afresh; one that drops it at once waits
  // longer each time.
  if (state_ == clusterstate::up && now - up_since_ >= static_cast<uint64_t>(t_.retry_max_ms))
    backoff_ms_ = t_.retry_ms;
  retry_at_ = now + static_cast<uint64_t>(backoff_ms_);
  backoff_ms_ = std::min(backoff_ms_ * 2, t_.retry_max_ms);
  if (why != error_ || kind != fail_) {
    error_ = std::move(why);
    fail_ = kind;
    ++changes_;
  }
  line_.clear();
  cut_ = false;
  out_.clear();
  telnet_ = {};
  set(clusterstate::waiting);
}

void clusterlink::resolve(uint64_t now) {
  if (req_) {
    // The last lookup is still with the resolver (a name server that never answers): no second.
    if (gai_error(&req_->cb) == EAI_INPROGRESS) {
      retry_at_ = now + static_cast<uint64_t>(backoff_ms_);
      return;
    }
    delete req_;
    req_ = nullptr;
  }
  req_ = new lookup;
  req_->host = s_.host;
  req_->port = std::to_string(s_.port);
  req_->hints.ai_family = AF_UNSPEC;
  req_->hints.ai_socktype = SOCK_STREAM;
  req_->cb.ar_name = req_->host.c_str();
  req_->cb.ar_service = req_->port.c_str();
  req_->cb.ar_request = &req_->hints;
  gaicb* list[] = {&req_->cb};
  sigevent none{};
  none.sigev_notify = SIGEV_NONE;
  deadline_ = now + static_cast<uint64_t>(t_.connect_ms);
  if (getaddrinfo_a(GAI_NOWAIT, list, 1, &none) != 0) return fail(now, clusterfail::name, "名前の解決を始められません");
  retry_at_ = now;  // the answer is asked for at once: a numeric address is there already
  set(clusterstate::resolving);
}

void clusterlink::resolved(uint64_t now) {
  int rc = gai_error(&req_->cb);
  if (rc == EAI_INPROGRESS) {
    if (now >= deadline_) return fail(now, clusterfail::name, "名前の解決が終わりません");
    retry_at_ = now + resolve_poll_ms;
    return;
  }
  if (rc != 0) return fail(now, clusterfail::name, std::string("名前が引けません: ") + gai_strerror(rc));
  next_ = req_->cb.ar_result;
  connect_next(now);
}

void clusterlink::connect_next(uint64_t now) {
  closefd();
  while (next_) {
    addrinfo* ai = next_;
    next_ = ai->ai_next;
    fd_ = ::socket(ai->ai_family, ai->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, ai->ai_protocol);
    if (fd_ < 0) continue;
    if (::connect(fd_, ai->ai_addr, ai->ai_addrlen) == 0 || errno == EINPROGRESS) {
      deadline_ = now + static_cast<uint64_t>(t_.connect_ms);
      set(clusterstate::connecting);
      return;
    }
    closefd();
  }
  fail(now, errno == ECONNREFUSED ? clusterfail::refused : clusterfail::io, std::string("接続できません: ") + std::strerror(errno));
}

void clusterlink::connected(uint64_t now) {
  pollfd p{fd_, POLLOUT, 0};
  if (::poll(&p, 1, 0) <= 0) {
    if (now >= deadline_) fail(now, clusterfail::timeout, "接続の応答がありません");
    return;
  }
  int err = 0;
  socklen_t len = sizeof err;
  ::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &err, &len);
  if (err != 0) {
    if (next_) return connect_next(now);
    return fail(now, err == ECONNREFUSED ? clusterfail::refused : clusterfail::io, std::string("接続できません: ") + std::strerror(err));
  }
  deadline_ = now + static_cast<uint64_t>(t_.login_ms);
  set(clusterstate::login);
}

void clusterlink::take(std::string_view text, uint64_t now) {
  for (char c : text) {
    if (c == '\n') {
      got_(line_, cut_);
      line_.clear();
      cut_ = false;
    } else if (c == '\r' || c == '\0') {
      // CR LF, LF CR and telnet's CR NUL all end in the LF.
    } else if (line_.size() < cluster_linemax) {
      line_ += c;
    } else {
      cut_ = true;
    }
  }
  if (state_ == clusterstate::login && (asks_call(line_) || now >= deadline_)) {
    // The prompt is a line of its own: the node's next text starts after the call.
    if (!line_.empty()) got_(line_, cut_);
    line_.clear();
    cut_ = false;
    out_ += s_.call + "\r\n";
    up_since_ = now;
    set(clusterstate::up);
  }
}

void clusterlink::readsome(uint64_t now) {
  char buf[8192];
  std::string text, reply;
  for (size_t taken = 0; taken < t_.readmax;) {
    ssize_t n = ::recv(fd_, buf, sizeof buf, MSG_DONTWAIT);
    if (n == 0) return fail(now, clusterfail::closed, "ノードが切断しました");
    if (n < 0) {
      if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) break;
      return fail(now, clusterfail::io, std::string("受信できません: ") + std::strerror(errno));
    }
    taken += static_cast<size_t>(n);
    text.clear();
    reply.clear();
    telnet_.feed({buf, static_cast<size_t>(n)}, text, reply);
    // The answers to the node's options go before anything else this pass sends.
    if (out_.size() + reply.size() <= outmax) out_ += reply;
    take(text, now);
    if (fd_ < 0) return;  // the receiver may not, but a line never closes the link
  }
  if (state_ == clusterstate::login) take({}, now);
}

void clusterlink::flush(uint64_t now) {
  while (!out_.empty()) {
    ssize_t n = ::send(fd_, out_.data(), out_.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    if (n < 0) {
      if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return;
      return fail(now, clusterfail::io, std::string("送信できません: ") + std::strerror(errno));
    }
    out_.erase(0, static_cast<size_t>(n));
  }
}

bool clusterlink::send(std::string_view command) {
  if (state_ != clusterstate::up || out_.size() + command.size() + 2 > outmax) return false;
  for (char c : command)
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) == 0xff) return false;
  out_ += command;
  out_ += "\r\n";
  return true;
}

void clusterlink::service(uint64_t now) {
  switch (state_) {
    case clusterstate::waiting:
      if (now >= retry_at_) resolve(now);
      return;
    case clusterstate::resolving:
      return resolved(now);
    case clusterstate::connecting:
      return connected(now);
    case clusterstate::login:
    case clusterstate::up:
      readsome(now);
      if (fd_ >= 0) flush(now);
      return;
  }
}

uint64_t clusterlink::due_ms() const {
  switch (state_) {
    case clusterstate::waiting:
      return retry_at_;
    case clusterstate::resolving:
      return std::min(deadline_, retry_at_);
    case clusterstate::connecting:
    case clusterstate::login:
      return deadline_;
    case clusterstate::up:
      return no_due;
  }
  return no_due;
}

}  // namespace kob
