// F11: the defaults of every new contact, the alarm, the auto-repeat interval and the CW memories,
// changed for the rest of the run; with PAS=1 the palette screen.
#pragma once
#include <cstdint>
#include <string>

#include "entry/kobctx.h"

namespace kob {

// The auto-repeat interval from its three digits: 5 to 999 seconds, anything else none (0).
int16_t defaults_interval(const std::string& text);
// A packed-decimal time byte as the form shows it ("%2.2x") and read back ("%x"); a text that is
// no hexadecimal number keeps the old value.
std::string bcd_text(uint8_t v);
uint8_t bcd_from_text(const std::string& text, uint8_t old);

void defaults_screen(kobctx& k);
// The palette screen of the defaults screen.
void palette_screen(kobctx& k);

}  // namespace kob
