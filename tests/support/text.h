// Test helpers for text: UTF-8 literals (u8"...") as std::string, Shift-JIS shown as UTF-8.
#pragma once
#include <string>
#include <string_view>

namespace kob::testing {

// Plain literals are Shift-JIS in this build; u8 literals stay UTF-8 for comparing screen rows.
inline std::string utf(std::u8string_view s) { return std::string(s.begin(), s.end()); }
// Shift-JIS bytes as readable UTF-8 with the escape byte shown as \e, for failure messages.
std::string show(std::string_view sjis);

}  // namespace kob::testing
