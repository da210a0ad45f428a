// Fields the loop fills itself: the RST tone by the mode and the code from the multiplier.
#pragma once
#include "entry/kobctx.h"

namespace kob {

// In a mode beginning with "C" both tones become "9" unless both are already set; in any other
// mode both become blank. True when something changed.
bool tone_fix(logrec& r);
// Before every field edit: tone_fix on the current page, redrawn when something changed.
void tone_set(kobctx& k);
// The received-number field was left: by JCC= the multiplier (through the conversion table
// when one was read) becomes the code, and the QTH is looked up for it.
void code_from_mult(kobctx& k, logrec& r);

}  // namespace kob
