// The shortest sequences the renderer can tell the terminal: cursor moves and pen changes.
#pragma once
#include <cstdint>
#include <string>

#include "platform/termcolour.h"
#include "platform/textscreen.h"

namespace kob {

namespace penflag {
inline constexpr uint8_t blink = 1;
inline constexpr uint8_t underline = 2;
inline constexpr uint8_t reverse = 4;
}  // namespace penflag

struct pen {
  termcolour fg;
  termcolour bg;
  uint8_t flags = 0;
  bool operator==(const pen&) const = default;
};

// Where the terminal's cursor stands as far as the renderer knows: row -1 nowhere known. After a
// character in the screen's last column col is `past_end`: a terminal of exactly that width then
// waits to wrap, so only a move to an absolute column (CR, CHA, CUP) lands where it should.
struct termcursor {
  static constexpr int past_end = screen_cols;
  int col = -1, row = -1;
  bool known() const { return row >= 0 && col >= 0; }
  bool operator==(const termcursor&) const = default;
};

// Appends the shortest of CUP, CHA, VPA, CUU/CUD/CUF/CUB (their count left out at 1), CR, LF
// and BS that takes the cursor from `from` to (col, row) of the 80 x 25 screen; nothing when it
// stands there. Rows are only left by LF from above the screen's last row, so nothing scrolls.
void move_cursor(std::string& out, termcursor from, int col, int row);
// The bytes move_cursor appends.
int move_cost(termcursor from, int col, int row);

// Appends the shortest SGR that makes `have` (unknown unless `known`) into `want`: only what
// differs, the flags turned off one by one (25, 24, 27), or a reset and the whole pen, whichever
// is shorter; nothing when they are the same.
void change_pen(std::string& out, const pen& want, const pen& have, bool known);

}  // namespace kob
