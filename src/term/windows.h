// Pop-up windows: the stack of 30 with their saved cells and graphics, the teletype print, text saves.
#pragma once
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/graphics.h"
#include "platform/textscreen.h"

namespace kob {

struct term;

inline constexpr int win_depth = 30;         // windows and text saves held at once
inline constexpr uint8_t win_content_attr = attr_white;
inline constexpr uint8_t win_title_active = attr_blue;
inline constexpr uint8_t win_title_inactive = attr_black;
inline constexpr int win_dialog_colour = 10;  // box colour of every dialog of the logger

// A rectangle of text cells copied off the screen.
struct textsave {
  int col = 0, row = 0, width = 0, height = 0;
  std::vector<cell> cells;
};

struct window {
  int left = 0, top = 0, right = 0, bottom = 0;  // cells; top is the title row
  int printcol = 0;                              // where win_print goes on along the bottom row
  bool boxed = false;                            // the graphics were saved and the box drawn
  int gx1 = 0, gy1 = 0, gx2 = 0, gy2 = 0;        // the box in dots
  int titlebar_y2 = 0;                           // last dot row of the title bar
  grimage under;
  bool saved = false;
  textsave text;
};

struct winstate {
  std::vector<window> stack;
  std::vector<textsave> saves;  // text_save / text_restore
  int active_colour = 7;        // palette colour of the active frame and title bar
  int inactive_colour = 8;
  int dotshift = 0;             // -1 moves the box one dot left (NEC displays)
  int lastkey = 0;              // the key that ended the last barselect
  int choicerow = 13;           // 1-based row of the first choice line; choicebox opens above it
  int graphics_saved = 0;       // boxes holding saved graphics (at most win_depth)
  // Shows a help page full-screen for choicebox; the program frame installs it.
  std::function<void(int page)> showhelp;
};

// Frame colours of the active and the inactive window (the logger: 13 and 11 after start-up).
void win_colours(term& t, int active, int inactive);
// The display maker of EPS=: 0 (NEC) takes the box edges one dot further left, 1 (EPSON) not.
void win_maker(term& t, int eps);

// Opens a window (col, row from 0) with a title row and a box of boxcolour in the graphics layer.
void win_open(term& t, int col, int row, int width, int height, int boxcolour,
              std::string_view title);
// Closes the topmost window and puts back what it covered; nothing when none is open.
void win_close(term& t);
// Writes text into the topmost window like a teletype: it enters on the bottom row, a newline or
// a character past the right edge scrolls the content rows up. Escape sequences go to the console.
void win_print(term& t, std::string_view text);
// Rewrites the topmost title row; attr 0 is the active title attribute.
void win_title(term& t, std::string_view text, uint8_t attr);
// k = 0 left column, 1 top row, 2 right column, 3 bottom row of the topmost window; -1 if none.
int win_rect(const term& t, int k);
// The same corners of its graphics box in dots; -1 if none or not drawn.
int win_rect_dots(const term& t, int k);
int win_count(const term& t);

// Pushes a copy of the rectangle's cells (corners in any order, held inside the screen).
void text_save(term& t, int col1, int row1, int col2, int row2);
// mode 0 puts the last copy back and drops it, 1 puts it back and keeps it, 2 drops it.
void text_restore(term& t, int mode);

// Cell helpers shared by the window code.
textsave cells_copy(const textscreen& scr, int col1, int row1, int col2, int row2);
void cells_put(textscreen& scr, const textsave& s);

}  // namespace kob
