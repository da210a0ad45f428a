// The help viewer: numbered pages of the help stream shown full-screen over a saved screen.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kob {

struct term;

// Page-list codes: each ends a group of pages shown together on one screen.
inline constexpr int help_next = -1;  // another screen follows
inline constexpr int help_last = -2;  // the last screen
inline constexpr int help_menu = -3;  // the last screen, which is a menu

inline constexpr uint8_t help_frame_attr = 0x85;  // reverse green

// The header text every call shows on row 1: a reverse green band and the title.
extern const char* const help_header;

// Shows the pages of the list; returns the last key, or 0 when HELP came with SHIFT, GRPH or
// CTRL; -1 the file cannot be opened; -2 it is shorter than 6 bytes; -3 it cannot be read as
// text; -4 a page is missing.
int helpview(term& t, const std::string& path, std::string_view header, const std::vector<int>& pages);
// The menu page; a digit 1 to 9 then shows that sub-page as a last screen and returns its key.
// Any other key gives -1.
int helpmenu(term& t, const std::string& path, std::string_view header, int menupage,
             const std::vector<int>& subpages);

}  // namespace kob
