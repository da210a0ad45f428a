// Key reads that keep the idle and edit hooks running while the program waits, the shift state
// and the program's own key table.
#pragma once
#include <array>
#include <functional>

#include "platform/keycodes.h"
#include "platform/textscreen.h"

namespace kob {

struct term;

// The hook slots of the key waits; the program frame installs them at start-up. A wait runs its
// hook before every sleep, and a sleep with a hook installed ends at the next calendar second
// at the latest, so the hook runs on each second; a key or other input wakes it at once.
struct keyhooks {
  std::function<void()> idle;  // idle_hook: before every poll of getkey and pollkey
  std::function<int()> edit;   // edit_hook: before every poll of editkey; non-zero aborts the wait
  int abort = 0;               // the edit hook's last non-zero result; 0 after a key arrived
};

// What keytable_install (1) keeps for keytable_install (0).
struct keytable_save {
  std::array<cell, screen_cols> bottom{};  // the function-key label row
  bool before = false;                     // the key table in force before
  bool held = false;
};

// How long a key wait may sleep now: until the next calendar second when it runs a hook (the
// clock line and the alarm run in it), a frame the display holds back, or whatever else the
// program's wakeups have due (inside a wakeups::serving scope only); -1 for no limit. A key, a
// modifier key, a mouse report or, in a serving wait, a wakeup descriptor ends the sleep at once.
int key_sleep_ms(term& t, bool hooked);
// Waits for one key byte, running the idle hook before every sleep (see keyhooks).
int getkey(term& t);
// One poll: the idle hook, then the console's direct input; 0 when no key is waiting.
int pollkey(term& t);
// The line editor's wait: the edit hook before every poll; a non-zero hook result becomes
// t.hooks.abort and the wait returns 0 at once.
int editkey(term& t);
// The console's shift bits (shiftbit:: in platform/devices.h) masked with mask.
unsigned shiftstate(term& t, unsigned mask);
// Whether the HELP key is down at this moment.
bool helpdown(term& t);
// on: saves the bottom row and the key definitions into save and installs the program's table;
// off: restores what save holds.
void keytable_install(term& t, bool on, keytable_save& save);

}  // namespace kob
