// Loads the station lookup at start-up and plugs it into the entry loop's hook slots.
#pragma once
#include <memory>

#include "entry/kobctx.h"
#include "lookup/lookupstate.h"

namespace kob {

// The HAMLOG database, the code table and the user and EMS lists with their loading lines; the
// lookups of the entry loop (call and portable fields, code field, F13, F14, SHIFT+HELP) use them.
std::shared_ptr<lookupstate> lookup_install(kobctx& k);

}  // namespace kob
