// HOME: the memo form, where the page memo of any page and the common memo are edited.
#pragma once
#include "entry/kobctx.h"

namespace kob {

// The line the form starts on next time when no click on "ＰＧ" chooses one.
struct memostate {
  int line = 0;  // 0 the page memo, 1 the common memo
};

// Returns the page whose memo the form showed last; the entry loop switches to it when SHIFT is
// held.
int memo_form(kobctx& k, memostate& s);

}  // namespace kob
