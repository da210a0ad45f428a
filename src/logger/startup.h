// The logger's start-up sequence and the single exit path.
#pragma once
#include "frame/envcheck.h"
#include "entry/kobctx.h"
#include "platform/childrun.h"

namespace kob {

// What the command line asks besides configuration files. A terminal reports no keys held before
// the first one, so switches stand for the keys held at start.
struct startswitches {
  bool nocheck = false;  // first argument begins with "/NGC": no environment check
  bool ctrl = false;     // "/CTRL": as CTRL held at start (the saved run is discarded)
  bool grph = false;     // "/GRPH": as GRPH held at start (the version banner)
};
startswitches parse_switches(int argc, char** argv);

// Steps from storing the program path to the mouse speed, the parts wired on the way (F18 runs the
// shell in child); a fatal error unwinds to main.
void kob_startup(kobctx& k, childrunner& child, int argc, char** argv, const termcaps& caps);
// The saved run of the resume file, read back; a damaged file ends the run with status 0.
void resume_start(kobctx& k, bool ctrl);
// The entry loop and the end of the run, with the resume file when the operator asked for it;
// returns the exit status for the exit path.
int kob_run(kobctx& k);

// Takes the dupetable and reads the log file, between its loading line and count.
void logload(kobctx& k);

// Undoes what start-up did, whatever point it reached, and prints the exit message on the
// console; the terminal back end then shows the message to the shell.
void exitpath(kobctx& k);

}  // namespace kob
