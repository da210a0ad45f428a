// The loading step of the station lookup at start-up.
#include "lookup/lookupstate.h"

namespace kob {

void lookup_init(lookupstate& l, const cfgdata& c, machine& m) {
  hamlog_init(l.ham, l.ndx, c, m);
  alljainit(l.code, l.ndx, c, m);
  useremsinit(l.users, c, m);
}

}  // namespace kob
