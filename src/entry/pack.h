// F16: the deleted records taken out of the log file for good.
#pragma once
#include "entry/kobctx.h"

namespace kob {

// Packs the log in its window; afterwards the log area and the contact number are redrawn.
void pack(kobctx& k);

}  // namespace kob
