// The Mosquitto client library is opened when the network link starts, not with the program.
#pragma once
#include <string>

namespace kob {

// Opens libmosquitto for the network link; false with the reason when it is not installed.
bool mosquitto_load(std::string& why);

}  // namespace kob
