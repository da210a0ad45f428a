// Plugs the HAMLOG append into the entry loop's hook slot of F20.
#pragma once
#include "entry/kobctx.h"

namespace kob {

void hamappend_install(kobctx& k);

}  // namespace kob
