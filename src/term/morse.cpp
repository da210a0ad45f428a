// The Morse jingle on the buzzer.
#include "term/morse.h"

namespace kob {

soundpattern morse_pattern(int unit, std::string_view text) {
  soundpattern p;
  int gap = 0;
  for (char c : text) {
    int sound = c == '.' ? 1 : c == '_' ? 3 : 0;
    if (sound) {
      p.push_back({gap, sound * unit});
      gap = 0;
    } else if (c == ' ') {
      gap += 3 * unit;
    }
    gap += unit;
  }
  if (gap > 0) p.push_back({gap, 0});
  return p;
}

void morse_start(machine& m, int unit, std::string_view text) { m.bz.play(morse_pattern(unit, text)); }

void morse_play(machine& m, int unit, std::string_view text) {
  soundpattern p = morse_pattern(unit, text);
  m.bz.play(p);
  m.clk.frame_wait(sound_frames(p));
}

}  // namespace kob
