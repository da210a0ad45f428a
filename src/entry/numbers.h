// Fields the loop fills itself: the RST tone by the mode and the code from the multiplier.
#pragma once
#include "entry/kobctx.h"

namespace kob {

// Before every field edit: in a mode beginning with "C" both tones become "9" unless both are
// already set; in any other mode both become blank. Redraws the page when something changed.
void tone_set(kobctx& k);
// The received-number field was left: by JCC= the multiplier (through the conversion table
// when one was read) becomes the code, and the QTH is looked up for it.
void code_from_mult(kobctx& k, logrec& r);

}  // namespace kob
