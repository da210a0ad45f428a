// The Morse jingle on the buzzer.
#include "term/morse.h"

namespace kob {

void morse_play(machine& m, int unit, std::string_view text) {
  for (char c : text) {
    int sound = c == '.' ? 1 : c == '_' ? 3 : 0;
    if (sound) {
      m.bz.on();
      m.clk.frame_wait(sound * unit);
      m.bz.off();
    } else if (c == ' ') {
      m.clk.frame_wait(3 * unit);
    }
    m.clk.frame_wait(unit);
  }
}

}  // namespace kob
