// The station lookup's run-long state: the one index reader, the HAMLOG database, the code table
// and the user and EMS lists.
#pragma once
#include "lookup/codetab.h"
#include "lookup/hamlog.h"
#include "lookup/ndx.h"
#include "lookup/userlist.h"

namespace kob {

struct lookupstate {
  ndxreader ndx;  // one HAMLOG index open at a time, for every user
  hamlogstate ham;
  codestate code;
  userstate users;
};

// Start-up: the HAMLOG database and its index, the code table, the user and EMS lists, each with
// its loading lines; a file that cannot be used only switches its feature off. Returns the number
// of parts switched off so.
int lookup_init(lookupstate& l, const cfgdata& c, machine& m);

}  // namespace kob
