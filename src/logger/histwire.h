// kob --callhistory: the call-history CSV written from the contest's log, for the next contest.
#pragma once

namespace kob {

// "kob --callhistory [-o FILE] [CFG...]": the file (FILE, else CHF=, else KOBHIST.CSV beside the
// log); 0 and its name on standard output, or 1 and the message on standard error.
int callhistory_main(int argc, char** argv);

}  // namespace kob
