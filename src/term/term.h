// The terminal and input layer's state for one program run: shared by the logger and kobsetup.
#pragma once
#include "platform/fontrom.h"
#include "platform/machine.h"
#include "term/fep.h"
#include "term/keyin.h"
#include "term/lineedit.h"
#include "term/mouse.h"
#include "term/scrollsel.h"
#include "term/vwin.h"
#include "term/windows.h"

namespace kob {

// Each module of this layer keeps its run-long state in a member here; tests build a fresh one.
struct term {
  explicit term(machine& mach) : m(mach) {}
  term(const term&) = delete;
  term& operator=(const term&) = delete;

  machine& m;
  keyhooks hooks;   // idle and edit hook, abort value
  editors editor;   // settings of the line and form editors
  fepstate fep;     // the input method switch
  winstate win;     // pop-up windows, text saves, choice prompt settings
  mousectl mouse;   // pointer, speed, tracking callback, mouse target
  vwin win_cw;     // the CW terminal's text window
  fontrom font;    // dot patterns of banner text, read when first asked for
  scrollstate scroll;  // key sets, key function and current item of the scroll list
};

}  // namespace kob
