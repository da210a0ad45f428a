// kobsetup's run: the notices, the files it starts from, the groups, KOB.CFG and the summary.
#pragma once

#include "setup/setupstate.h"

namespace kob {

inline constexpr const char* setup_version = "1.00";

// The whole run; returns the exit status (leave and fatal unwind through it to the caller).
int setup_main(setupstate& s, int argc, char** argv);

// The settings of configuration files named on the command line; "/F" sets full mode.
void setup_readfiles(setupstate& s, int argc, char** argv);
// Reads one configuration file into the template; false when it cannot be opened.
bool setup_readfile(setupstate& s, const std::string& dosname);
// Lists the registered contests and tables (written to the console and kept for the shell).
void setupdata_list(setupstate& s);
// The contest keys as written, each with what it means; waits up to 60 seconds for a key.
void setup_summary(setupstate& s);
// The explanation lines the summary gives for the template's contest keys.
std::string summary_text(const setuptemplate& tpl);

}  // namespace kob
