// Numbered choice prompts in a window: the moving bar, digits, the mouse, HELP and ESC; message windows.
#pragma once
#include <string_view>

namespace kob {

struct term;

// The mouse hook's code for a click in an open choice prompt; the clicked cell (row * 80 + column)
// is in term::mouse.index.
inline constexpr int mouse_choice_code = -9;
inline constexpr int mouse_target_choice = 900;
inline constexpr int mouse_target_none = -100;

// Moves a reverse bar over the content rows of the topmost window, starting on row (counted from
// the title row); ↓ and ↑ move it, any other key ends. Returns the bar's row counted from the
// title row; the ending key (or the edit hook's value) is left in term::win.lastkey.
int barselect(term& t, int row);
inline constexpr int choice_zero = 10;  // the choice of the key 0
// A centred window of width columns and rows rows (title included) one row above the choice row,
// the text written into it; returns the choice 1 .. rows - 1, or -1 for ESC. The digits choose
// 1 to 9, and 0 the tenth.
int choicebox(term& t, std::string_view title, std::string_view text, int width, int rows,
              int helppage);
// A message window: opened, text written, then held until a key or for seconds (0: until a key),
// and closed. Returns the key, 0 when the time ran out.
int win_message(term& t, int col, int row, int width, int height, std::string_view title,
                std::string_view text, int seconds);

}  // namespace kob
