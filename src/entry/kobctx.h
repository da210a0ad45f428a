// The logger's state for one run: the machine, the terminal layer and every subsystem's records.
#pragma once
#include <array>
#include <memory>
#include <string>

#include "entry/clusterrun.h"
#include "entry/entrystate.h"
#include "entry/netrun.h"
#include "entry/rigrun.h"
#include "cfg/cfgdata.h"
#include "frame/framectx.h"
#include "frame/framestate.h"
#include "cfg/logrec.h"
#include "cw/cwstate.h"
#include "logstore/logstore.h"
#include "output/outstate.h"
#include "platform/machine.h"
#include "term/term.h"
#include "term/wayout.h"

namespace kob {

struct kobctx {
  explicit kobctx(machine& mach) : m(mach), t(mach), log(mach.env) {}
  kobctx(const kobctx&) = delete;
  kobctx& operator=(const kobctx&) = delete;

  machine& m;
  term t;
  framestate frame;
  cfgdata cfg;  // every setting, read once at start-up
  logstore log;  // logcount and the dupetable with its work copy

  // The twelve entry pages Ａ to Ｌ and, at index 12, the defaults entry.
  static constexpr int defaults_page = defaults_slot;
  entrypages pages{};
  entrystate entry;         // current page, per-page editing state, undo stack, call history
  // Per page, a bit (1 << field) for each field the call history filled and the operator has
  // not yet confirmed or typed over: drawn in cyan.
  std::array<unsigned, entry_pages> prefilled{};
  bool formup = false;      // the entry form waits for a key in one of its fields
  entrymarks marks;         // the words beside the dupe and new-multiplier marks of the page shown
  // Lookups and screens that other subsystems plug into the entry loop; kob_wire gives them.
  std::unique_ptr<entryhooks> entrycalls;
  outstate out;             // the output channel's settings, printer counters and device
  rigrun rig;               // the radio's link, when KOB_RIG names one
  cwstate cw;               // the CW link: terminal window, keyer or serial port, memories, log
  netrun net;               // the other stations' link, when KOB_NET names a broker
  clusterrun cluster;       // the DX cluster's spots, when KOB_CLUSTER names a node

  std::string progpath;  // the first command-line word
  wayout way;  // the exit message, printed after the screen is restored, and the status

  // The part the program frame's services see; a kobctx stands wherever one is asked for.
  framectx fc{m, t, cfg, frame, way, progpath};
  operator framectx&() { return fc; }
  operator const framectx&() const { return fc; }
};

// The parts of the run the CW link works on.
inline cwlink cw_parts(kobctx& k) { return cwlink{k.cfg, k.t, k.m, k.log, k.cw, k.frame.terminal}; }

}  // namespace kob
