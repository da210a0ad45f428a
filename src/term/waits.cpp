// Beeps and waits measured in display frames and seconds.
#include "term/waits.h"

#include <algorithm>

namespace kob {

soundpattern beep_pattern(int n) {
  soundpattern p;
  for (int i = 0; i < n; ++i) p.push_back({i > 0 ? beep_gap_frames : 0, beep_frames});
  return p;
}

void beep(machine& m, int n) {
  if (n > 0) m.bz.play(beep_pattern(n));
}

void frame_wait(machine& m, int n) {
  if (n > 0) m.clk.frame_wait(n);
}

void keyflush(machine& m) {
  while (m.kbd.poll(0) >= 0) {
  }
}

int key_wait(machine& m) {
  for (;;) {
    m.disp.refresh();
    int key = m.kbd.poll(m.wake.wait_ms(m.clk.monotonic_ms(), std::min(m.clk.next_second_ms(), m.disp.due())));
    if (key >= 0) return key;
  }
}

int timed_wait(machine& m, int n) {
  keyflush(m);
  for (int i = 0; i < n; ++i) {
    int second = m.clk.now().second;
    while (m.clk.now().second == second) {
      m.disp.refresh();
      int key = m.kbd.poll(m.wake.wait_ms(m.clk.monotonic_ms(),
                                          std::min(m.clk.next_second_ms(), m.disp.due())));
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
