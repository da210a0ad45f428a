// The check of the display environment before start-up, mapped onto the terminal's abilities.
#pragma once
#include <string>

#include "frame/framectx.h"
#include "platform/realterm.h"

namespace kob {

// Prints the steps; on a failed step the error text becomes the exit message and the run ends
// with status 1.
void envcheck(const framectx& k, const termcaps& caps);

}  // namespace kob
