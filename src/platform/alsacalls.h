// ALSA is opened when a sound first plays, not with the program.
#pragma once
#include <string>

namespace kob {

// Opens libasound; false with the reason when it is not installed.
bool alsa_load(std::string& why);

}  // namespace kob
