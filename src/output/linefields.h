// Fields of a record line at their stored columns and widths, as the output lines take them.
#pragma once
#include <string>
#include <string_view>

namespace kob {

// The stored bytes of a field (logfield), blank-padded when the line is short; the contest
// numbers are their full 26 columns.
std::string linefield(std::string_view line, int field);

}  // namespace kob
