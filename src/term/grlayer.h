// The graphics layer by the roles of the graphics ROM routines: screen, view, colours, drawing.
#pragma once
#include <cstdint>

#include "platform/graphics.h"
#include "platform/machine.h"

namespace kob {

// 255 in a gr_screen or gr_colors argument leaves that item unchanged.
inline constexpr int gr_keep = 255;
// gr_screen switch: 0 shows the layer, 1 hides it.
inline constexpr int gr_switch_on = 0;
inline constexpr int gr_switch_off = 1;

enum class grkind {
  line,         // a straight line
  box,          // the outline of the rectangle with these corners
  fill,         // the rectangle filled
  fill_border,  // filled in the colour, outlined in the border colour
};

// Resets the view to the whole layer, the colours to border 0, background 0, foreground 7 and
// both banks to 0; the dots stay.
void gr_init(machine& m);
void gr_screen(machine& m, int mode, int sw, int drawbank, int showbank);
void gr_view(machine& m, int x1, int y1, int x2, int y2);
void gr_colors(machine& m, int border, int background, int foreground);
// Sets one palette entry to a 12-bit 0xGRB value.
void gr_palette(machine& m, int index, uint16_t grb);
// Clears the drawing bank to the background colour.
void gr_clear(machine& m);
// A negative colour draws in the foreground colour.
void gr_line(machine& m, int x1, int y1, int x2, int y2, int colour, grkind kind = grkind::line,
             int border = -1);
void gr_pset(machine& m, int x, int y, int colour = -1);
// The colour of a dot of the drawing bank; -1 outside the layer.
int gr_point(machine& m, int x, int y);
// Fills the area around (x, y) up to dots of the border colour.
void gr_paint(machine& m, int x, int y, int colour, int border);
// A circle, or the arc from start to end degrees counter-clockwise from 3 o'clock as seen on
// the screen when start and end differ.
void gr_circle(machine& m, int cx, int cy, int r, int colour, int start = 0, int end = 0);
grimage gr_get(machine& m, int x1, int y1, int x2, int y2);
void gr_put(machine& m, int x, int y, const grimage& img);

}  // namespace kob
