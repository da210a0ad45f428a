// The Morse jingle on the buzzer.
#pragma once
#include <string_view>

#include "platform/machine.h"

namespace kob {

// "." sounds one unit, "_" three, " " is three units of silence, anything else only the gap;
// every character is followed by one unit of silence. A unit is that many display frames.
void morse_play(machine& m, int unit, std::string_view text);

}  // namespace kob
