// CUPS is opened when a print job first goes to a queue, not with the program.
#pragma once
#include <string>

namespace kob {

// Opens libcups; false with the reason when it is not installed.
bool cups_load(std::string& why);

}  // namespace kob
