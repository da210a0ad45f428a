// The check of the display environment before start-up, mapped onto the terminal's abilities.
#pragma once
#include <string>

#include "frame/kobctx.h"

namespace kob {

// What the terminal showed it can do; filled by the terminal back end at start.
struct termcaps {
  int colours = 0;             // 8, 16, 256 or 16777216
  bool answers_queries = false;  // answered the cursor-position report
  bool keyboard_protocol = false;  // answered the kitty keyboard protocol query
};

// Guesses the colour depth from TERM and COLORTERM (no terminal database is read).
int colours_from_env(const environment& env);

// Prints the steps; on a failed step the error text becomes the exit message and the run ends
// with status 1.
void envcheck(kobctx& k, const termcaps& caps);

}  // namespace kob
