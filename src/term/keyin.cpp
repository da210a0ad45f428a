// Key reads with the idle and edit hooks, the shift state and the program's key table.
#include "term/keyin.h"

#include "term/term.h"

namespace kob {
namespace {

// An empty poll blocks this long on the keyboard: a key wakes it at once, and the hooks still
// run 25 times a second (the clock line is never more than one wait late), while a waiting
// program stays all but asleep.
constexpr int poll_ms = 40;

}  // namespace

int getkey(term& t) {
  for (;;) {
    if (t.hooks.idle) t.hooks.idle();
    t.m.disp.refresh();
    int k = t.m.kbd.poll(poll_ms);
    if (k >= 0) return k;
  }
}

int pollkey(term& t) {
  if (t.hooks.idle) t.hooks.idle();
  int k = t.m.kbd.poll(0);
  return k < 0 ? 0 : k;
}

int editkey(term& t) {
  t.hooks.abort = 0;
  for (;;) {
    if (t.hooks.edit) {
      int r = t.hooks.edit();
      if (r != 0) {
        t.hooks.abort = r;
        return 0;
      }
    }
    t.m.disp.refresh();
    int k = t.m.kbd.poll(poll_ms);
    if (k >= 0) return k;
  }
}

unsigned shiftstate(term& t, unsigned mask) { return t.m.kbd.shiftstate() & mask; }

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
