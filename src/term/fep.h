// The Japanese input method switch. On a terminal the terminal's own input method serves every
// field, so there is nothing to switch: the state is kept for the screens that ask.
#pragma once

namespace kob {

struct term;

struct fepstate {
  bool opened = false;   // fep_open ran
  bool on = false;       // switched on for a field that takes Japanese text
  bool at_open = false;  // the state found at start-up, put back by fep_close
};

void fep_open(term& t);
void fep_on(term& t);
void fep_off(term& t);
void fep_close(term& t);

}  // namespace kob
