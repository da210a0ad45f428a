// The text files of the aids (MASTER.SCP, the call history): read whole within a size, and walked
// line by line as DOS text mode reads them.
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "platform/devices.h"

namespace kob {

// The whole file of the DOS name; false when it cannot be read or is longer than max.
bool aids_readfile(const environment& env, const std::string& name, size_t max, std::string& out);
// Each line (from 1) without its line end (LF or CR LF), up to a 0x1A byte; fn returns false to stop.
void aids_lines(std::string_view text, const std::function<bool(int lineno, std::string_view line)>& fn);

}  // namespace kob
