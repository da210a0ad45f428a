// The Morse jingle on the buzzer.
#pragma once
#include <string_view>

#include "platform/machine.h"

namespace kob {

// "." sounds one unit, "_" three, " " is three units of silence, anything else only the gap;
// every character is followed by one unit of silence. A unit is that many display frames.
soundpattern morse_pattern(int unit, std::string_view text);
// Starts the jingle and goes on (the opening screen is drawn while it sounds).
void morse_start(machine& m, int unit, std::string_view text);
// Plays the jingle and waits for its end (the farewell before the keyer stops).
void morse_play(machine& m, int unit, std::string_view text);

}  // namespace kob
