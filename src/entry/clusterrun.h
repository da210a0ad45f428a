// The DX cluster of one run: the link started from KOB_CLUSTER, served from the idle service, the
// node's lines sorted into the spot table and the cluster window's list, the state on the title row.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "cluster/clusterfeed.h"
#include "cluster/clusterlink.h"
#include "entry/bandarea.h"
#include "platform/wakeups.h"

namespace kob {

struct kobctx;

struct clusterrun {
  std::unique_ptr<clusterlink> link;  // none without KOB_CLUSTER
  clusterfeed feed;
  bandarea area;  // the band map in the HAMLOG area (CTRL+F)
  uint32_t seen = ~0u;  // the link status last shown
  // The link's socket (a new one at each connect) and its due time in the key waits' poll; gone
  // before the link.
  wakeup_socket sock;
  wakeup_source due;
};

// KOB_CLUSTER with the login call (KOB_CLUSTER_CALL, else CAL=) starts the link with its loading
// line; settings that do not make a link give their message and the logger goes on without it.
// False when they do not.
bool cluster_start(kobctx& k);
// From the idle service: the link served, and the band map in the HAMLOG area kept up to date.
void cluster_idle(kobctx& k);
// The socket served, old spots dropped, the title row's state.
void cluster_serve(kobctx& k);
// The title row's words for the link: "DXC接続", "DXC接続中", "DXC待機 拒否".
std::string cluster_titletext(const clusterstatus& st);
// The words in their place on the title row, where the program's name stands without the link.
void cluster_titleshow(kobctx& k, const clusterstatus& st);

}  // namespace kob
