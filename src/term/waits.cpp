// Beeps and waits measured in display frames and seconds.
#include "term/waits.h"

namespace kob {

void beep(machine& m, int n) {
  for (int i = 0; i < n; ++i) {
    if (i > 0) m.clk.frame_wait(2);
    m.bz.on();
    m.clk.frame_wait(3);
    m.bz.off();
  }
}

void frame_wait(machine& m, int n) {
  if (n > 0) m.clk.frame_wait(n);
}

void keyflush(machine& m) {
  while (m.kbd.poll(0) >= 0) {
  }
}

int timed_wait(machine& m, int n) {
  keyflush(m);
  for (int i = 0; i < n; ++i) {
    int second = m.clk.now().second;
    while (m.clk.now().second == second) {
      m.disp.refresh();
      // A short wait on the keyboard instead of a bare poll: the wait must not spin.
      int key = m.kbd.poll(20);
      if (key >= 0) {
        keyflush(m);
        return key;
      }
    }
  }
  keyflush(m);
  return 0;
}

}  // namespace kob
