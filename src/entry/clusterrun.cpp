// The cluster link started and served for the entry loop.
#include "entry/clusterrun.h"

#include <array>

#include "entry/kobctx.h"
#include "frame/entryform.h"
#include "output/emaillog.h"
#include "term/conout.h"
#include "term/sjtext.h"

namespace kob {
namespace {

constexpr uint8_t attr_red = 0x41;

// Each fits the title row's place: "DXC待機 " and two kanji.
constexpr std::array<const char*, 6> fail_words{"", "名前", "拒否", "不達", "切断", "異常"};

int64_t now_s(kobctx& k) { return static_cast<int64_t>(k.m.clk.monotonic_ms() / 1000); }

}  // namespace

std::string cluster_titletext(const clusterstatus& st) {
  switch (st.state) {
    case clusterstate::up:
      return "DXC接続";
    case clusterstate::waiting:
      return std::string("DXC待機 ") + fail_words[static_cast<size_t>(st.fail)];
    default:
      return "DXC接続中";
  }
}

bool cluster_start(kobctx& k) {
  clustersetup setup = clustersettings_from(k.m.env, rtrimmed(email_call(k.cfg.cal)));
  if (!setup.settings && setup.error.empty()) return true;
  std::string addr = k.m.env.get("KOB_CLUSTER").value_or("");
  conprintf(k.m, "KOB_CLUSTER=\e[36m%s\e[m DXクラスタ。", addr.c_str());
  if (!setup.settings) {
    conprintf(k.m, "\n    %s DXクラスタを使いません。\n", setup.error.c_str());
    return false;
  }
  conprintf(k.m, " ログイン \e[36m%s\e[m\n", setup.settings->call.c_str());
  k.frame.titlename = false;
  k.cluster.link = std::make_unique<clusterlink>(
      *setup.settings, [&k](std::string_view line, bool) { k.cluster.feed.line(line, now_s(k)); });
  k.cluster.link->service(k.m.clk.monotonic_ms());
  k.cluster.due = wakeup_source(k.m.wake, k.m.wake.add_due([&k] { return k.cluster.link->due_ms(); }));
  return true;
}

void cluster_idle(kobctx& k) {
  if (k.cluster.link) cluster_serve(k);
  // Without a link the map still shows the operator's own entries.
  bandarea_idle(k);
}

void cluster_serve(kobctx& k) {
  k.cluster.link->service(k.m.clk.monotonic_ms());
  k.cluster.feed.spots.prune(now_s(k));
  k.cluster.sock.follow(k.m.wake, k.cluster.link->fd(), [&k] { return k.cluster.link->want_write(); });
  clusterstatus st = k.cluster.link->status();
  if (st.changes == k.cluster.seen) return;
  k.cluster.seen = st.changes;
  cluster_titleshow(k, st);
}

void cluster_titleshow(kobctx& k, const clusterstatus& st) {
  putstr_at(k.m, title_cluster_col, k.cfg.ttp - 1, padcopy(cluster_titletext(st), title_cluster_width),
            st.state == clusterstate::up ? attr_cyan : attr_red);
}

}  // namespace kob
