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

}  // namespace kob
