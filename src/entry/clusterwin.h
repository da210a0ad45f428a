// The cluster window (TAB in the band map): the node's other lines, newest at the bottom, the
// link's state and last failure, the refused lines counted, and a command line sent to the node.
#pragma once

namespace kob {

struct kobctx;

// Back to the band map on TAB or ESC.
void cluster_window(kobctx& k);

}  // namespace kob
