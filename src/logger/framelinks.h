// The frame's services (dialogs, key line, idle service, help) lent to the screens of subsystems
// below the frame, which cannot reach it themselves.
#pragma once
#include "entry/kobctx.h"
#include "hamappend/hamappend.h"
#include "lookup/citysel.h"
#include "output/outlink.h"

namespace kob {

outlink frame_outlink(kobctx& k);  // F17 and F19
cityui frame_cityui(kobctx& k);    // the city list of SHIFT+HELP
hamlink frame_hamlink(kobctx& k);  // F20

}  // namespace kob
