// Hamlib is opened when the rig link starts, not with the program.
#pragma once
#include <string>

namespace kob {

// Opens Hamlib for the rig link; false with the reason when it is not installed.
bool hamlib_load(std::string& why);

}  // namespace kob
