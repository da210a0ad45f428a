// The network link started, served from the idle service and fed by the commits.
#include "entry/netrun.h"

#include <fcntl.h>

#include <cstdio>

#include "entry/bandarea.h"
#include "entry/kobctx.h"
#include "entry/fields.h"
#include "entry/pages.h"
#include "entry/worked.h"
#include "frame/entryform.h"
#include "logstore/logfile.h"
#include "logstore/logline.h"
#include "logstore/peers.h"
#include "net/mosquittocalls.h"
#include "platform/dospath.h"
#include "platform/fileio.h"
#include "term/conout.h"
#include "term/sjtext.h"

namespace kob {
namespace {

constexpr uint8_t attr_red = 0x41;
constexpr size_t sidefile_max = 256u << 20;

void side_append(const std::string& path, const netline& r) {
  filefd f = file_open(path, O_WRONLY | O_CREAT | O_APPEND, 0644);
  if (f.ok()) write_all(f.get(), net_fileline(r));
}

// Another station's record into the table, and into the side file when it changed anything.
void take(kobctx& k, const netline& r) {
  peerput did = peer_put(k.log, k.cfg, r.station, r.recno, r.line);
  if (did == peerput::same || did == peerput::none || did == peerput::refused) return;
  side_append(k.net.sidepath, r);
  k.net.arrived = true;
  bandarea_changed(k);  // another station's contact may make a spot a dupe
}

std::string logpath(const kobctx& k) { return dos_resolve(k.m.env, k.cfg.hlt); }

}  // namespace

std::string net_sidefile(const std::string& path, const char* ext) {
  size_t slash = path.find_last_of('/');
  size_t dot = path.rfind('.');
  std::string stem = dot != std::string::npos && (slash == std::string::npos || dot > slash)
                         ? path.substr(0, dot)
                         : path;
  return stem + ext;
}

namespace {

// Each reason the link is down: the title row's word and the message said once.
struct downwords {
  netdown why;
  const char* title;    // after "NET"; the stations follow where there is room
  bool stations;
  const char* message;
};
constexpr downwords down_table[] = {
    {netdown::none, "切断", true, ""},
    {netdown::unreachable, "不達", true, "ネットワーク: ブローカーに届きません (KOB_NET のアドレスとポート)"},
    {netdown::refused, "認証拒否", false, "ネットワーク: ブローカーが拒否しました。認証されません (KOB_NET_USER とパスワード)"},
    {netdown::tls, "証明書不可", false, "ネットワーク: TLS 失敗。証明書が信頼できないか名前が違うか、TLS のポートでありません"},
    {netdown::passfile, "パス読めず", false, "ネットワーク: KOB_NET_PASSFILE がないか読めません"},
    {netdown::cafile, "CA読めず", false, "ネットワーク: KOB_NET_CAFILE がないか読めません"},
};

const downwords& words_of(netdown why) {
  for (const downwords& w : down_table)
    if (w.why == why) return w;
  return down_table[0];
}

}  // namespace

std::string net_titletext(const netstatus& st, int stations, bool anonymous) {
  char buf[48];
  // Two loggers under one name replace each other's records: that before all else.
  if (st.twin) return "NET局名重複";
  const downwords& w = words_of(st.why);
  const char* state = st.up ? (anonymous ? "無認証" : "接続") : w.title;
  int len = st.up || w.stations ? std::snprintf(buf, sizeof buf, "NET%s %d局", state, stations)
                                : std::snprintf(buf, sizeof buf, "NET%s", state);
  // Records still waiting for the broker.
  if (st.pending > 0) std::snprintf(buf + len, sizeof buf - len, "+%d", st.pending);
  return buf;
}

std::string net_downtext(netdown why) { return words_of(why).message; }

std::string net_twintext(std::string_view station) {
  return "ネットワーク: 同じ KOB_STATION (" + std::string(station) + ") のロガーがほかにあります。局名を変えて下さい";
}

std::string net_refusedtext(int refused) {
  return "ネットワーク: 受け付けなかった記録 " + std::to_string(refused) + " 件 (記録番号 LSZ= まで、" +
         std::to_string(peer_stations_max) + " 局まで)";
}

bool net_start(kobctx& k) {
  netsetup setup = netsettings_from(k.m.env);
  if (!setup.settings && setup.error.empty()) return true;
  std::string addr = k.m.env.get("KOB_NET").value_or("");
  conprintf(k.m, "KOB_NET=\e[36m%s\e[m ネットワーク。", addr.c_str());
  if (!setup.settings) {
    conprintf(k.m, "\n    %s ネットワークを使いません。\n", setup.error.c_str());
    return false;
  }
  const netsettings& s = *setup.settings;
  std::string log = logpath(k);
  k.net.sidepath = net_sidefile(log, ".NET");
  k.net.spool = std::make_unique<netspool>(net_sidefile(log, ".SPL"));
  bool whole = true;
  if (!k.net.spool->load()) {
    whole = false;
    conprintf(k.m, "\n    %s が読めません。", k.net.spool->path().c_str());
  } else if (k.net.spool->bad() > 0) {
    whole = false;
    conprintf(k.m, "\n    %s の壊れた行 %d を飛ばします。", k.net.spool->path().c_str(), k.net.spool->bad());
  }
  if (std::optional<std::string> side = file_read(k.net.sidepath, sidefile_max)) {
    netfile f = net_fileparse(*side);
    for (const netline& r : f.lines)
      if (r.station != s.station) peer_put(k.log, k.cfg, r.station, r.recno, r.line);
    if (f.bad > 0) {
      whole = false;
      conprintf(k.m, "\n    %s の壊れた行 %d を飛ばします。", k.net.sidepath.c_str(), f.bad);
    }
  }
  if (s.passfile_unread) {
    whole = false;
    conprintf(k.m, "\n    KOB_NET_PASSFILE が読めません。ログインしません。");
  }
  conprintf(k.m, " 局名 \e[36m%s\e[m (\e[33m%d\e[m局 \e[33m%d\e[m件)\n", s.station.c_str(),
            peer_stations(k.log), static_cast<int>(k.log.peers.size()));
  if (k.log.peerrefused > 0) conprintf(k.m, "    %s\n", net_refusedtext(k.log.peerrefused).c_str());
  k.net.refused = k.log.peerrefused;
  for (const std::string& w : netsettings_warnings(k.m.env, s)) conprintf(k.m, "    \e[33m%s\e[m\n", w.c_str());
  k.net.anonymous = s.user.empty();
  if (std::string why; !mosquitto_load(why))
    conprintf(k.m, "    MQTT のライブラリがありません (%s)。ネットワークは切断のままです。\n", why.c_str());
  k.net.link = std::make_unique<netlink>(s, *k.net.spool, [&k](const netline& r) { take(k, r); });
  k.net.link->service(k.m.clk.monotonic_ms());
  // The key waits sleep until the socket has something to read, or can take what waits to be
  // written, or the link has work due (a try to reach the broker again, the keep-alive). A write
  // that waits is no reason to wake at once: the socket may not take it for seconds (a broker
  // that does not answer the connect, a full send buffer), and the wait would spin till then.
  k.net.due = wakeup_source(k.m.wake, k.m.wake.add_due([&k] { return k.net.link->due_ms(); }));
  return whole;
}

void net_titleshow(kobctx& k, const netstatus& st, int stations) {
  bool warn = !st.up || k.net.anonymous || st.twin;
  putstr_at(k.m, title_net_col, k.cfg.ttp - 1, padcopy(net_titletext(st, stations, k.net.anonymous), title_net_width),
            warn ? attr_red : attr_cyan);
}

void net_idle(kobctx& k) {
  if (!k.net.link) return;
  k.net.link->service(k.m.clk.monotonic_ms());
  k.net.sock.follow(k.m.wake, k.net.link->fd(), [&k] { return k.net.link->want_write(); });
  netstatus st = k.net.link->status();
  int stations = peer_stations(k.log);
  if (st.changes != k.net.seen || stations != k.net.stations) {
    k.net.seen = st.changes;
    k.net.stations = stations;
    net_titleshow(k, st, stations);
    // Why the link went down, once for each new reason, on the user-list row (the next lookup
    // writes over it).
    if (st.twin && !k.net.twin_told) {
      k.net.twin_told = true;
      putstr_at(k.m, 0, k.cfg.uzp - 1, padcopy(net_twintext(k.net.link->settings().station), screen_cols - 1), attr_red);
    } else if (st.why != k.net.told) {
      k.net.told = st.why;
      if (st.why != netdown::none)
        putstr_at(k.m, 0, k.cfg.uzp - 1, padcopy(net_downtext(st.why), screen_cols - 1), attr_red);
    }
  }
  // Records refused (a flood past LSZ= or past the stations taken): counted on the user-list row.
  if (k.log.peerrefused != k.net.refused) {
    k.net.refused = k.log.peerrefused;
    putstr_at(k.m, 0, k.cfg.uzp - 1, padcopy(net_refusedtext(k.net.refused), screen_cols - 1), attr_red);
  }
  if (!k.net.arrived) return;
  k.net.arrived = false;
  int page = k.entry.page;
  if (page < 0 || page >= entry_pages) return;
  logrec& r = k.pages[page];
  if (field_blank(r.get(f_call))) return;
  worked_show(k, logrec_toline(r, k.cfg.mln));
  newmult_show(k, r, multform::call);
}

void net_note(kobctx& k, int n) {
  if (!k.net.link) return;
  logtext rec = lognget(k.log, k.cfg, n);
  if (!rec.ok() || rec.line.size() < static_cast<size_t>(net_line_cols)) return;
  netline r{k.net.link->settings().station, n, rec.line.substr(0, net_line_cols)};
  // A spool file that cannot be written still leaves the record in memory, sent while this runs.
  (void)k.net.link->send(r);
}

void net_note_pack(kobctx& k, int oldcount) {
  if (!k.net.link) return;
  for (int n = 1; n <= k.log.logcount; ++n) net_note(k, n);
  for (int n = k.log.logcount + 1; n <= oldcount; ++n)
    k.net.link->send({k.net.link->settings().station, n, {}});
}

}  // namespace kob
