// Console output: escape sequences through the console, direct text-screen writes and the cursor.
#pragma once
#include <cstdint>
#include <string_view>

#include "platform/machine.h"

namespace kob {

// The console's line-drawing symbols and the solid block of banner text.
namespace sym {
inline constexpr uint8_t horizontal = 0x95;
inline constexpr uint8_t vertical = 0x96;
inline constexpr uint8_t top_left = 0x9C;
inline constexpr uint8_t top_right = 0x9D;
inline constexpr uint8_t bottom_left = 0x9E;
inline constexpr uint8_t bottom_right = 0x9F;
inline constexpr uint8_t block = 0xEC;
}  // namespace sym

// --- through the console ---

// Writes seq unless the environment variable PC9801 begins with "NO" (either case).
void esc_out(machine& m, std::string_view seq);
// Clears the screen ("\e[2J").
void cls(machine& m);
// printf-style text into the console (Shift-JIS format and arguments); the text has no length limit.
void conprintf(machine& m, const char* fmt, ...) __attribute__((format(printf, 2, 3)));

// --- straight into the text screen; rows and columns from 0, a negative one is the console's ---

// A Shift-JIS string from (col, row) on, every cell in attr; the run continues on the next row
// past column 79 and stops at the end of the screen. A double-byte character never splits across
// rows (a blank fills column 79 instead), and no half of a double-byte character is left behind.
void putstr_at(machine& m, int col, int row, std::string_view text, uint8_t attr);
// One single-byte cell at index row * 80 + col.
void put_cell(machine& m, int index, uint8_t code, uint8_t attr);
// Rectangles are given by two corners in any order and held inside the screen.
void fill_attr(machine& m, int col1, int row1, int col2, int row2, uint8_t attr);
// Every cell of the rectangle becomes code; attributes stay.
void fill_char(machine& m, int col1, int row1, int col2, int row2, uint8_t code);
void draw_frame(machine& m, int col1, int row1, int col2, int row2, uint8_t attr);
// Rows move up by one; the bottom row becomes blanks (in attr unless attr is 0).
void scroll_up(machine& m, int col1, int row1, int col2, int row2, uint8_t attr);
// Characters only move, attributes stay; the row that comes free becomes blanks.
void scroll_chars_up(machine& m, int col1, int row1, int col2, int row2);
void scroll_chars_down(machine& m, int col1, int row1, int col2, int row2);
// Columns move left by one; the right column becomes blanks (in attr unless attr is 0).
void scroll_left(machine& m, int col1, int row1, int col2, int row2, uint8_t attr);

// The row_put family: single-byte codes and attributes into one row, no conversion, cut at
// column 79 (the clock line and the function-key line).
void row_putc(machine& m, int col, int row, uint8_t code);
void row_puts(machine& m, int col, int row, std::string_view codes);
void row_putc_attr(machine& m, int col, int row, uint8_t code, uint8_t attr);
void row_puts_attr(machine& m, int col, int row, std::string_view codes, uint8_t attr);
void row_attr_fill(machine& m, int col, int row, int n, uint8_t attr);
void row_attr_copy(machine& m, int col, int row, int n, const uint8_t* attrs);

// --- cursor and display ---

// Moves the hardware cursor and the console's position; a negative value keeps it.
void cursor_set(machine& m, int col, int row);
// Moves only the hardware cursor; the console writes on where it was.
void cursor_set_hw(machine& m, int col, int row);
void cursor_show(machine& m, bool on);
namespace cursorflag {
inline constexpr int steady = 1;       // no blinking
inline constexpr int from_bottom = 2;  // top and bottom lines count from the bottom of the cell
}  // namespace cursorflag
// Cursor shape: raster lines held within the 16-line cell; blink rate in display controller units.
void cursor_form(machine& m, int flags, int rate, int top, int bottom);
void graphics_show(machine& m, bool on);

}  // namespace kob
