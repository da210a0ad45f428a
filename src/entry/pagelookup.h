// The user-list lookup on an entry page, and what it filled taken back when the call changes.
#pragma once
#include "entry/kobctx.h"

namespace kob {

// The user-list lookup for the current page's call (the portable field left, F13). What it put
// into the name, code and QTH is remembered with the call, beside the page.
void page_lookup(kobctx& k);
// The call field was left: the call history (and HAMLOG's name) fill blank fields, marked as
// pre-filled and remembered with the call as the lookup's are.
void page_prefill(kobctx& k);
// The call field was left: under a call other than the one the lookup filled the page for, the
// fields that still hold what it put there become blank, for the new call's lookup to fill or
// leave blank; what the operator typed or picked there stays.
void page_lookup_forget(kobctx& k);

}  // namespace kob
