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
  machine& m;
  term& t;
  const cfgdata& cfg;
  framestate& frame;
  wayout& way;
  const std::string& progpath;  // the first command-line word: help and files beside the program
};

}  // namespace kob
