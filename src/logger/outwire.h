// Plugs the scoring and output screens into the entry loop's hook slots.
#pragma once
#include "entry/kobctx.h"
#include "output/outlink.h"

namespace kob {

// The frame's services as the output screens take them.
outlink frame_outlink(kobctx& k);
// F17 and F19.
void output_install(kobctx& k);

}  // namespace kob
