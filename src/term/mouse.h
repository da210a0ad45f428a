// The mouse pointer: button bits, dragging the pointer inside a rectangle, the sprite in the graphics layer.
#pragma once
#include <functional>

#include "platform/graphics.h"

namespace kob {

struct term;

// Button bits as mouse_buttons gives them: set while the button is pressed.
namespace mousebit {
inline constexpr unsigned left = 0x80;
inline constexpr unsigned right = 0x20;
}  // namespace mousebit

// One movement count is this many dots of the mouse device, so that at the standard speed
// factor 2 the pointer follows the terminal's own pointer dot for dot.
inline constexpr int mouse_count_dots = 2;
inline constexpr int mouse_pointer_mode = 6;  // colour planes of the pointer: palette colour 6

struct mousectl {
  int speed = 2;                   // dots per movement count (MSP=, 2 when it is 0)
  std::function<void()> tracking;  // run between two pointer steps in place of a frame wait
  // What the screen shows, set by its owner: 100 + field on the entry screen, 200 in the memo
  // form, 900 while a choice prompt is open, -100 after it. The mouse hook stores what it found.
  int target = -100;
  int index = 0;
  unsigned lastbuttons = 0;        // the mouse hook reacts to a button going down
  // SHIFT and CTRL of the click the mouse hook last turned into a code, held for that code
  // until the hook runs again (before the next key wait's poll).
  unsigned mods = 0;
  // The pointer on screen: where it stands and the graphics under it.
  bool shown = false;
  int px = 0, py = 0;
  grimage under;
};

// The speed factor from MSP=: the value itself, 2 for 0.
void mouse_speed(term& t, int msp);
unsigned mouse_buttons(term& t);
// Moves the pointer from (x, y) inside left..right, top..bottom (dots) while the buttons stay as
// they were at the start; returns the new button bits with the final position in x and y.
// mode: the colour planes the pointer is drawn in.
unsigned mouse_track(term& t, int& x, int& y, int left, int top, int right, int bottom, int mode);
// The 16 x 16 pointer with its bottom centre at (x, y), over a saved copy of the graphics.
void pointer_draw(term& t, int x, int y, int mode);
void pointer_remove(term& t);

}  // namespace kob
