// The four question groups of kobsetup: [USER-SET], [CONTEST-SET], [CRT-SET], [CW-SET].
#pragma once
#include <string>

#include "setup/setupstate.h"

namespace kob {

void setup_user(setupstate& s);
void setup_contest(setupstate& s);
void setup_crt(setupstate& s);
void setup_cw(setupstate& s);

// The new name of an old log: its extension replaced by the three-digit number one above the old
// extension's value (KOB_LOG.TXT becomes KOB_LOG.001).
std::string oldlog_name(const std::string& name);
// Moves the log out of the way, first moving a file that holds its new name the same way, and so
// on. Returns the renamings done (old, new) in order, or an empty text in failed on failure.
struct renamed {
  std::vector<std::pair<std::string, std::string>> moves;
  std::string failed;  // the name that could not be moved
};
renamed oldlog_rename(const environment& env, const std::string& log);

}  // namespace kob
