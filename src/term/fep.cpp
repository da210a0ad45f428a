// The input method switch: state only.
#include "term/fep.h"

#include "term/term.h"

namespace kob {

void fep_open(term& t) {
  t.fep.opened = true;
  t.fep.at_open = t.fep.on;
}

void fep_on(term& t) { t.fep.on = true; }

void fep_off(term& t) { t.fep.on = false; }

void fep_close(term& t) {
  if (!t.fep.opened) return;
  t.fep.on = t.fep.at_open;
  t.fep.opened = false;
}

}  // namespace kob
