// The serial-number marks of the sent contest number: "#", "$", "%" and "&" templates.
#pragma once
#include <array>

#include "cfg/logrec.h"
#include "entry/entrystate.h"

namespace kob {

// Rebuilds the sent number of pages[page] from the template of the defaults entry:
// page 0 (Ａ) carries logcount + 1, the other pages zeros; a template without a mark is copied.
// The result is padded to mln bytes and never cut, so the digits are never lost.
void serial_apply(entrypages& pages, int page, int logcount, int mln);

}  // namespace kob
