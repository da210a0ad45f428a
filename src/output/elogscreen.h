// The check of a written electronic log on the screen, as F19 ends: its findings in a window.
#pragma once
#include <string>
#include <vector>

#include "cfg/cfgdata.h"
#include "output/elogcheck.h"
#include "term/term.h"

namespace kob {

// The rules of the contest that KOB.CFG gives the check: its categories (CTG=), its period
// (PRD=) and its valid exchanges. The highest power of a category is not in the definitions
// yet, so that rule stays off; each other rule is off while the configuration leaves it out.
elogrules elog_rules(const cfgdata& cfg);
// The findings over the file of host path; one finding when it cannot be read.
std::vector<elogfinding> elog_check_file(const std::string& path, const elogrules& rules);
// The findings (or that the file can be sent) in a window, until a key or half a minute.
void elog_show(term& t, const std::vector<elogfinding>& findings);

}  // namespace kob
