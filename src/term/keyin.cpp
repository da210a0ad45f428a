// Key reads with the idle and edit hooks, the shift state and the program's key table.
#include "term/keyin.h"

#include <algorithm>

#include "term/term.h"

namespace kob {
namespace {

// The one key wait of getkey and editkey: the hook, the screen presented, one sleep.
int keywait(term& t, bool edit) {
  if (edit) t.hooks.abort = 0;
  for (;;) {
    bool hooked = edit ? static_cast<bool>(t.hooks.edit) : static_cast<bool>(t.hooks.idle);
    if (edit && hooked) {
      int r = t.hooks.edit();
      if (r != 0) {
        t.hooks.abort = r;
        return 0;
      }
    } else if (hooked) {
      t.hooks.idle();
    }
    // Keys typed ahead are taken first: the screen goes out once, with all of them done.
    if (!t.m.kbd.waiting()) t.m.disp.refresh();
    // The hook ran the idle service, which serves the program's wakeups: this sleep may end on them.
    wakeups::serving serve(t.m.wake, hooked);
    int k = t.m.kbd.poll(key_sleep_ms(t, hooked));
    if (k >= 0) return k;
  }
}

}  // namespace

int key_sleep_ms(term& t, bool hooked) {
  clock& clk = t.m.clk;
  uint64_t due = t.m.disp.due();
  if (hooked) due = std::min(due, clk.next_second_ms());
  return t.m.wake.wait_ms(clk.monotonic_ms(), due);
}

int getkey(term& t) { return keywait(t, false); }

int pollkey(term& t) {
  if (t.hooks.idle) t.hooks.idle();
  int k = t.m.kbd.poll(0);
  return k < 0 ? 0 : k;
}

int editkey(term& t) { return keywait(t, true); }

unsigned shiftstate(term& t, unsigned mask) { return (t.m.kbd.shiftstate() | t.mouse.mods) & mask; }

bool helpdown(term& t) { return t.m.kbd.helpdown(); }

void keytable_install(term& t, bool on, keytable_save& save) {
  constexpr int bottom = screen_rows - 1;
  if (on) {
    for (int c = 0; c < screen_cols; ++c) save.bottom[c] = t.m.scr.at(c, bottom);
    save.before = t.m.kbd.keytable();
    save.held = true;
    t.m.kbd.keytable(true);
    for (int c = 0; c < screen_cols; ++c) t.m.scr.set_raw(c, bottom, save.bottom[c]);
    return;
  }
  if (!save.held) return;
  t.m.kbd.keytable(save.before);
  for (int c = 0; c < screen_cols; ++c) t.m.scr.set_raw(c, bottom, save.bottom[c]);
  save.held = false;
}

}  // namespace kob
