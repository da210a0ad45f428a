// Stroke text: large letters drawn as outlines in the graphics layer from a built-in stroke table.
#pragma once
#include <span>
#include <string_view>

#include "platform/machine.h"

namespace kob {

// One character of the stroke table on a 100 x 120 grid (x right, y down). Outlines are closed
// polygons "x,y x,y ...", several separated by ';'; paint points "x,y ..." lie inside them.
// The letters take about the left 56 of the 100 columns, the rest is the space to the next one.
struct strokeglyph {
  char ch;
  const char* outlines;
  const char* paints;
};

// The table: A-Z, 0-9, "." and ","; the last entry (nothing drawn) serves every other character.
std::span<const strokeglyph> stroke_table();
const strokeglyph& stroke_glyph(char ch);  // lower-case letters take the capital's entry

// Draws text from dot (x, y): each character scaled into a box of width x height dots, each box
// width + spacing dots after the previous one, outlines in colour; with paint >= 0 the enclosed
// areas are painted from the table's points (held inside the character's box).
void stroke_text(machine& m, int x, int y, int spacing, std::string_view text, int width,
                 int height, int colour, int paint);

}  // namespace kob
