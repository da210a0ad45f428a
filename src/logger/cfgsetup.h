// The configuration at start-up: the files in their order, the layout, the pages made from the defaults.
#pragma once
#include <array>

#include "cfg/logrec.h"
#include "entry/entrystate.h"

namespace kob {

struct kobctx;

// The start-up sequence: index names beside the program, the defaults entry blanked, KOB.CFG,
// KOBEMAIL.CFG and the files named on the command line, the layout (fatal when impossible),
// then the twelve pages made from the defaults with their serial marks. Returns the number of
// loading lines that reported a failure (a file not found, a conversion table without memory).
int cfg_setup(kobctx& k, int argc, char** argv, entrypages& pages);

}  // namespace kob
