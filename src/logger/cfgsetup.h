// The configuration at start-up: the files in their order, the layout, the pages made from the defaults.
#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "cfg/cfgdata.h"
#include "cfg/logrec.h"
#include "entry/entrystate.h"
#include "platform/machine.h"

namespace kob {

struct kobctx;

// The start-up sequence: index names beside the program, the defaults entry blanked, KOB.CFG,
// KOBEMAIL.CFG and the files named on the command line, the layout (fatal when impossible),
// then the twelve pages made from the defaults with their serial marks. Returns the number of
// loading lines that reported a failure (a file not found, a conversion table without memory).
int cfg_setup(kobctx& k, int argc, char** argv, entrypages& pages);

// The directories a station's own files lie in: the program directory and the log's (host paths).
std::vector<std::string> own_dirs(const cfgdata& c, const environment& env, std::string_view progdir);
// A configuration passed around may aim an output anywhere: each file the program writes (the
// log, the F19 files, the CW log, the user-list indexes) that lies outside those directories is
// named on a loading line.
void outside_lines(const cfgdata& c, machine& m, std::string_view progdir);

}  // namespace kob
