// The entry screen's side of the log store's two live tests: the worked-before area and the
// new-multiplier mark, with their colours and buzzers.
#pragma once
#include <string_view>

#include "entry/kobctx.h"
#include "logstore/dupecheck.h"

namespace kob {

// Lists the earlier contacts with the call of line (the current entry's record line) in the
// worked-before area, a dupe on the same band blinking; a log that cannot be read stops the run.
void worked_show(kobctx& k, std::string_view line);

// Marks the field of the entry page in MAN= when its multiplier is not yet logged on its band.
void newmult_show(kobctx& k, const logrec& page, multform form);

// Says in the worked-before area's bottom row why the contest's rules refuse the entry page (its
// time outside the period, its received number not valid), the received number in red; nothing
// when they take it. The contact can still be logged: it counts for nothing. The received-number
// form leaves the period to the call-sign form, which said it when the time was stamped.
void rules_show(kobctx& k, const logrec& page, multform form);

}  // namespace kob
