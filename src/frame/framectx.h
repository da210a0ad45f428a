// What the program frame's services work on: the machine, the terminal layer, the settings,
// the frame's own state and the way out, and nothing of the entry screen or the log.
#pragma once
#include <string>

#include "cfg/cfgdata.h"
#include "frame/framestate.h"
#include "platform/machine.h"
#include "term/term.h"
#include "term/wayout.h"

namespace kob {

struct framectx {
  framectx(machine& m, term& t, const cfgdata& cfg, framestate& frame, wayout& way, const std::string& progpath)
      : m(m), t(t), cfg(cfg), way(way), progpath(progpath), frame_(frame) {}

  machine& m;
  term& t;
  const cfgdata& cfg;
  wayout& way;
  const std::string& progpath;  // the first command-line word: help and files beside the program

  // The frame's state is written only through a framectx that is not const: a service that
  // takes const framectx& reads it, and one that takes framectx& says that it writes it.
  framestate& frame() { return frame_; }
  const framestate& frame() const { return frame_; }

 private:
  framestate& frame_;
};

}  // namespace kob
