// The loading step of the station lookup at start-up.
#include "lookup/lookupstate.h"

namespace kob {

int lookup_init(lookupstate& l, const cfgdata& c, machine& m) {
  int failed = 0;
  if (hamlog_init(l.ham, l.ndx, c, m) != 0) {
    ++failed;
  } else if (!l.ham.dbr_usable) {
    ++failed;  // the QSOs are listed without their QTH
  }
  if (alljainit(l.code, l.ndx, c, m) != 0) ++failed;
  return failed + useremsinit(l.users, c, m);
}

}  // namespace kob
