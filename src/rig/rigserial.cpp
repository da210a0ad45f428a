// Bytes of the CW link as text for the radio's keyer.
#include "rig/rigserial.h"

namespace kob {

rigserial::rigserial(riglink& link) : textkeyer(rigcw_min_wpm, rigcw_max_wpm), link_(link) {
  link_.speed(wpm());
}

int rigserial::send_text(std::string_view text) {
  link_.morse(text);
  return 0;
}

int rigserial::send_stop() {
  link_.morse_stop();
  return 0;
}

int rigserial::send_speed(int wpm) {
  link_.speed(wpm);
  return 0;
}

}  // namespace kob
