// Inside the entry loop: one pass's ending key, the processing of the field left, the commands.
#pragma once
#include "entry/kobctx.h"
#include "frame/mousecodes.h"
#include "platform/keycodes.h"

namespace kob {

struct entrypass {
  int field = 0;       // the field just edited
  int key = 0;         // what ended the edit: a key code, a letter after FS or a mouse code
  unsigned shift = 0;  // SHIFT and CTRL at the end of the edit
  bool done = false;   // the operator ended the program
  bool held(unsigned bit) const { return (shift & bit) != 0; }
};

// The field just left: lookups, checks and, for RETURN in the CSD field, the commit.
void field_left(kobctx& k, const entrypass& p);
// RETURN in the CSD field; shift is SHIFT+RETURN, ctrl CTRL held.
void commit(kobctx& k, bool shift, bool ctrl);
// The movement of step 8 for keys that are not commands.
void field_move(kobctx& k, const entrypass& p);
// The current page's current field; a negative one becomes 0.
void goto_field(kobctx& k, int field);

// The command of the key, run with or without the processing of the field first. False when the
// key is no command.
bool entry_command(kobctx& k, entrypass& p);

}  // namespace kob
