// The text window of the CW terminal: a rectangle of the text screen with its own cursor.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/textscreen.h"

namespace kob {

struct term;

namespace vwinmode {
inline constexpr int lf_newline = 1;  // LF starts a new line (off: LF is ignored)
inline constexpr int cr_newline = 2;  // CR starts a new line (off: CR is ignored)
}  // namespace vwinmode

inline constexpr uint8_t vwin_default_attr = 255;  // vwin_putc: the window's own attribute

// One window at a time; kept in term.
struct vwin {
  bool open = false;
  int left = 0, top = 0, width = 0, height = 0;
  int col = 0, row = 0;  // the window cursor inside the window
  uint8_t attr = attr_white;
  int tab = 8;
  int mode = vwinmode::lf_newline;
  bool cursor = true;  // drawn as the reverse bit of the cell under it
  uint8_t lead = 0;    // a lead byte waiting for its trail byte
  bool saved = false;
  std::vector<cell> save;  // what lay under the window, row by row
};

// Opens the window (held inside the screen), cursor at (0, 0) and shown; with save the cells
// under it are kept for vwin_close. An open window is closed first.
void vwin_open(term& t, int left, int top, int width, int height, uint8_t attr, bool save);
void vwin_mode(term& t, int flags);
// One byte of Shift-JIS text at the window cursor, in attr (vwin_default_attr: the window's).
void vwin_putc(term& t, uint8_t b, uint8_t attr);
// Shows or hides the window cursor.
void vwin_cursor(term& t, bool on);
// Puts back the saved cells, or blanks the window in white when nothing was saved.
void vwin_close(term& t);

}  // namespace kob
