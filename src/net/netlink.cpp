// The MQTT client on the caller's thread: libmosquitto's socket read and written when poll says
// so, records retained with QoS 1 on a topic each, acknowledgements emptying the spool.
#include "net/mosquittocalls.h"
#include "net/netlink.h"

#include <mosquitto.h>
#include <poll.h>
#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <mutex>
#include <random>

#include "platform/fileio.h"

namespace kob {
namespace {

constexpr int qos = 1;
constexpr int connect_timeout_ms = 5000;  // a broker that takes the socket but never answers
constexpr int reads_per_pass = 512;       // a late joiner's retained records come in one pass
constexpr size_t passfile_max = 4096;
// The station's presence record: "kob/<contest>/<station>/presence", retained, holding the mark
// of the run that wrote it last. Its last part is no record number, so older loggers skip it.
constexpr const char* presence_part = "presence";
constexpr size_t instance_bytes = 8;

std::string instance_mark() {
  std::random_device rd;
  std::string mark;
  static constexpr char hex[] = "0123456789abcdef";
  for (size_t i = 0; i < instance_bytes; ++i) {
    unsigned v = rd() & 0xFFu;
    mark += hex[v >> 4];
    mark += hex[v & 0xF];
  }
  return mark;
}

void lib_init() {
  static std::once_flag once;
  std::call_once(once, [] { mosquitto_lib_init(); });
}

std::optional<int> port_parse(std::string_view text) {
  int n = 0;
  auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (text.empty() || err != std::errc{} || end != text.data() + text.size() || n < 1 || n > 65535)
    return std::nullopt;
  return n;
}

}  // namespace

netsetup netsettings_from(const environment& env) {
  netsetup out;
  auto get = [&](const char* name) { return env.get(name).value_or(""); };
  std::string addr = get("KOB_NET");
  if (addr.empty()) return out;
  netsettings s;
  s.station = get("KOB_STATION");
  s.contest = get("KOB_CONTEST");
  s.user = get("KOB_NET_USER");
  s.cafile = get("KOB_NET_CAFILE");
  // "host", "host:port", "[v6 address]:port".
  std::string_view a = addr;
  std::string_view portpart;
  if (!a.empty() && a[0] == '[') {
    size_t close = a.find(']');
    if (close == std::string_view::npos) return {std::nullopt, "KOB_NET のアドレスが不正です。"};
    s.host = std::string(a.substr(1, close - 1));
    if (close + 1 < a.size()) {
      if (a[close + 1] != ':') return {std::nullopt, "KOB_NET のアドレスが不正です。"};
      portpart = a.substr(close + 2);
    }
  } else if (size_t colon = a.rfind(':'); colon != std::string_view::npos) {
    s.host = std::string(a.substr(0, colon));
    portpart = a.substr(colon + 1);
  } else {
    s.host = addr;
  }
  s.port = s.cafile.empty() ? 1883 : 8883;
  if (!portpart.empty() || a.back() == ':') {
    std::optional<int> p = port_parse(portpart);
    if (!p) return {std::nullopt, "KOB_NET のポート番号が不正です。"};
    s.port = *p;
  }
  if (s.host.empty()) return {std::nullopt, "KOB_NET のアドレスが不正です。"};
  if (!net_name_ok(s.station))
    return {std::nullopt, "KOB_STATION (局名: 英数字 - _ 16文字まで) がありません。"};
  if (!net_name_ok(s.contest))
    return {std::nullopt, "KOB_CONTEST (コンテスト名: 英数字 - _ 16文字まで) がありません。"};
  std::string passfile = get("KOB_NET_PASSFILE");
  if (!passfile.empty()) {
    // Told on the title row as the reason the link stays down; the records still wait in the spool.
    std::optional<std::string> text = file_read(passfile, passfile_max);
    if (text) s.password = text->substr(0, text->find_first_of("\r\n"));
    else s.passfile_unread = true;
  }
  out.settings = std::move(s);
  return out;
}

std::vector<std::string> netsettings_warnings(const environment& env, const netsettings& s) {
  std::vector<std::string> out;
  std::string passfile = env.get("KOB_NET_PASSFILE").value_or("");
  struct stat st {};
  if (!passfile.empty() && ::stat(passfile.c_str(), &st) == 0 && (st.st_mode & (S_IRWXG | S_IRWXO)))
    out.push_back("KOB_NET_PASSFILE は他の利用者も読めます (chmod 600 にして下さい)。");
  if (s.user.empty())
    out.push_back("KOB_NET_USER がありません: 誰でもこの局の名で記録を送れます。");
  else if (s.cafile.empty())
    out.push_back("KOB_NET_CAFILE がないので、パスワードは暗号化されずに送られます。");
  return out;
}

netlink::netlink(netsettings s, netspool& spool, receiver got, timing t)
    : s_(std::move(s)), spool_(spool), got_(std::move(got)), t_(t),
      prefix_(net_topic_prefix(s_.contest)), instance_(instance_mark()) {
  // Without libmosquitto the link stays down; the start said why.
  if (std::string why; !mosquitto_load(why)) return;
  lib_init();
  // A client id of its own for each run: two loggers under one station name no longer take each
  // other's connection at the broker every few seconds; the presence record tells them apart.
  std::string id = "kob-" + s_.contest + "-" + s_.station + "-" + instance_;
  m_ = mosquitto_new(id.c_str(), true, this);
  if (!m_) return;
  mosquitto_connect_callback_set(m_, on_connect);
  mosquitto_disconnect_callback_set(m_, on_disconnect);
  mosquitto_publish_callback_set(m_, on_publish);
  mosquitto_message_callback_set(m_, on_message);
  if (!s_.user.empty())
    mosquitto_username_pw_set(m_, s_.user.c_str(), s_.password.empty() ? nullptr : s_.password.c_str());
  if (s_.passfile_unread) why_ = netdown::passfile;
  if (!s_.cafile.empty()) {
    if (mosquitto_tls_set(m_, s_.cafile.c_str(), nullptr, nullptr, nullptr, nullptr) != MOSQ_ERR_SUCCESS)
      why_ = netdown::cafile;
    mosquitto_tls_opts_set(m_, 1, nullptr, nullptr);  // the broker's certificate is verified
    mosquitto_tls_insecure_set(m_, false);            // and its name checked
  }
}

netlink::~netlink() {
  if (!m_) return;
  if (up_) {
    mosquitto_disconnect(m_);
    mosquitto_loop_write(m_, 1);
  }
  mosquitto_destroy(m_);
}

bool netlink::send(const netline& r) {
  bool kept = spool_.add(r);
  if (up_) publish(spool_.entries().back());
  ++changes_;
  return kept;
}

void netlink::publish(netspool::entry& e) {
  std::string topic = net_topic(s_.contest, e.rec.station, e.rec.recno);
  std::string payload = net_payload(e.rec);
  int mid = 0;
  if (mosquitto_publish(m_, &mid, topic.c_str(), static_cast<int>(payload.size()), payload.data(),
                        qos, true) == MOSQ_ERR_SUCCESS)
    e.mid = mid;
}

void netlink::announce() {
  std::string topic = prefix_ + s_.station + "/" + presence_part;
  mosquitto_publish(m_, nullptr, topic.c_str(), static_cast<int>(instance_.size()), instance_.data(), qos, true);
}

void netlink::presence(const std::string& id, bool retained) {
  if (id == instance_) return;
  // Heard live, another run is up now; a retained mark may be of an earlier run of this one. Each
  // other mark is answered once: a run that is up hears the answer live and says so in turn.
  if (!retained && !twin_) {
    twin_ = true;
    ++changes_;
  }
  if (std::find(answered_.begin(), answered_.end(), id) != answered_.end()) return;
  answered_.push_back(id);
  announce();
}

void netlink::publish_waiting() {
  for (netspool::entry& e : spool_.entries()) publish(e);
}

void netlink::set_up(bool up) {
  if (up_ != up) ++changes_;
  up_ = up;
}

void netlink::set_down(netdown why) {
  if (why_ != why) ++changes_;
  why_ = why;
  connecting_ = false;
  // A login refused or a certificate not taken fails the same way at once: tried again a minute on.
  bool hopeless = why == netdown::refused || why == netdown::tls;
  retry_at_ = last_ + static_cast<uint64_t>(hopeless ? t_.hopeless_ms : t_.retry_ms);
}

void netlink::service(uint64_t now_ms) {
  last_ = now_ms;
  if (!m_) return;
  // Without its password file or CA file the link cannot log in: it is not tried.
  if (why_ == netdown::passfile || why_ == netdown::cafile) return;
  if (!up_ && !connecting_) {
    if (now_ms < retry_at_) return;
    retry_at_ = now_ms + static_cast<uint64_t>(t_.retry_ms);
    if (mosquitto_connect_async(m_, s_.host.c_str(), s_.port, t_.keepalive_s) != MOSQ_ERR_SUCCESS) {
      set_down(netdown::unreachable);
      return;
    }
    connecting_ = true;
  }
  if (connecting_ && now_ms >= retry_at_ + connect_timeout_ms) {
    mosquitto_disconnect(m_);
    connecting_ = false;
    set_down(netdown::unreachable);
    return;
  }
  bool was_connecting = connecting_;
  for (int i = 0; i < reads_per_pass; ++i) {
    int fd = mosquitto_socket(m_);
    if (fd < 0) break;
    pollfd p{fd, static_cast<short>(POLLIN | (mosquitto_want_write(m_) ? POLLOUT : 0)), 0};
    if (::poll(&p, 1, 0) <= 0) break;
    int rc = MOSQ_ERR_SUCCESS;
    if (p.revents & POLLOUT) rc = mosquitto_loop_write(m_, 1);
    if (rc == MOSQ_ERR_SUCCESS && (p.revents & (POLLIN | POLLERR | POLLHUP))) rc = mosquitto_loop_read(m_, 1);
    if (rc != MOSQ_ERR_SUCCESS) {
      // A refused login was told by the broker's answer (on_connect); a TLS handshake that fails
      // and a connection that never came up are told here.
      if (rc == MOSQ_ERR_TLS) set_down(netdown::tls);
      else if (was_connecting && why_ != netdown::refused) set_down(netdown::unreachable);
      break;
    }
    if (!(p.revents & (POLLIN | POLLERR | POLLHUP))) break;
  }
  if (mosquitto_socket(m_) >= 0) mosquitto_loop_misc(m_);
}

int netlink::fd() const { return m_ ? mosquitto_socket(m_) : -1; }

bool netlink::want_write() const { return m_ && mosquitto_want_write(m_); }

uint64_t netlink::due_ms() const {
  if (!up_ && !connecting_) return retry_at_;
  // The keep-alive ping, and the end of the wait for the broker's answer to a connect.
  uint64_t ping = last_ + static_cast<uint64_t>(t_.keepalive_s) * 1000 / 2;
  return connecting_ ? std::min(ping, retry_at_ + connect_timeout_ms) : ping;
}

netstatus netlink::status() const {
  return {up_, up_ ? netdown::none : why_, twin_, static_cast<int>(spool_.entries().size()), changes_};
}

void netlink::on_connect(mosquitto* m, void* self, int rc) {
  auto* l = static_cast<netlink*>(self);
  l->connecting_ = false;
  if (rc != 0) {
    // 4: a wrong user name or password, 5: not authorised; the rest: the broker will not take us.
    l->set_down(rc == 4 || rc == 5 ? netdown::refused : netdown::unreachable);
    mosquitto_disconnect(m);
    return;
  }
  l->why_ = netdown::none;
  l->set_up(true);
  std::string all = l->prefix_ + "+/+";
  mosquitto_subscribe(m, nullptr, all.c_str(), qos);
  l->announce();
  l->publish_waiting();
}

void netlink::on_disconnect(mosquitto*, void* self, int) {
  auto* l = static_cast<netlink*>(self);
  l->connecting_ = false;
  l->set_up(false);
  // The disconnect after a refusal keeps the refusal's longer wait.
  l->retry_at_ = std::max(l->retry_at_, l->last_ + static_cast<uint64_t>(l->t_.retry_ms));
}

void netlink::on_publish(mosquitto*, void* self, int mid) {
  auto* l = static_cast<netlink*>(self);
  l->spool_.ack(mid);
  ++l->changes_;
}

void netlink::on_message(mosquitto*, void* self, const mosquitto_message* msg) {
  auto* l = static_cast<netlink*>(self);
  if (!msg || !msg->topic) return;
  std::string_view payload(static_cast<const char*>(msg->payload),
                           msg->payload ? static_cast<size_t>(msg->payloadlen) : 0);
  std::string own = l->prefix_ + l->s_.station + "/" + presence_part;
  if (own == msg->topic) {
    l->presence(std::string(payload), msg->retain);
    return;
  }
  std::optional<netline> r = net_message_parse(l->prefix_, msg->topic, payload);
  // Our own records come back from the broker: the local log already holds them.
  if (!r || r->station == l->s_.station) return;
  l->got_(*r);
}

}  // namespace kob
