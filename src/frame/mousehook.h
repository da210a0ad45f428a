// Mouse clicks into key codes: the entry screen, the memo form and an open choice prompt.
#pragma once
#include "frame/framectx.h"
#include "frame/mousecodes.h"

namespace kob {

// The edit hook: the idle service, then a click (MSP= not 0) turned into a key code; 0 when none.
int mouse_hook(framectx& k);
// The click part alone: a button that went down since the last call.
int mouse_click(framectx& k);
// The tracking callback while the pointer is dragged: the idle service, then MWA= frames.
void mouse_tracking(framectx& k);

}  // namespace kob
