// The graphics ROM roles over the graphics layer model.
#include "term/grlayer.h"

#include <cmath>
#include <numbers>

namespace kob {
namespace {

int colour_or_fg(const machine& m, int colour) {
  return colour < 0 ? m.gr.settings.foreground : colour & 15;
}

int keep_or(int value, int old) { return value == gr_keep ? old : value; }

// Degrees counter-clockwise from 3 o'clock as seen on the screen, 0 to 360.
double screen_angle(int dx, int dy) {
  double a = std::atan2(-dy, dx) * 180.0 / std::numbers::pi;
  return a < 0 ? a + 360.0 : a;
}

bool on_arc(double a, int start, int end) {
  double s = ((start % 360) + 360) % 360;
  double e = ((end % 360) + 360) % 360;
  return s <= e ? (a >= s && a <= e) : (a >= s || a <= e);
}

}  // namespace

void gr_init(machine& m) {
  m.gr.set_view(0, 0, gr_width - 1, gr_height - 1);
  m.gr.settings = grsettings{};
  m.gr.select(0, 0);
}

void gr_screen(machine& m, int mode, int sw, int drawbank, int showbank) {
  graphics& g = m.gr;
  g.settings.mode = keep_or(mode, g.settings.mode);
  if (sw != gr_keep) g.show(sw == gr_switch_on);
  g.select(drawbank == gr_keep ? -1 : drawbank, showbank == gr_keep ? -1 : showbank);
}

void gr_view(machine& m, int x1, int y1, int x2, int y2) { m.gr.set_view(x1, y1, x2, y2); }

void gr_colors(machine& m, int border, int background, int foreground) {
  grsettings& s = m.gr.settings;
  s.border = keep_or(border, s.border) & 15;
  s.background = keep_or(background, s.background) & 15;
  s.foreground = keep_or(foreground, s.foreground) & 15;
}

void gr_palette(machine& m, int index, uint16_t grb) { m.gr.set_palette(index, grb); }

void gr_clear(machine& m) {
  m.gr.clear();
  if (m.gr.settings.background != 0)
    m.gr.fillbox(0, 0, gr_width - 1, gr_height - 1, m.gr.settings.background);
}

void gr_line(machine& m, int x1, int y1, int x2, int y2, int colour, grkind kind, int border) {
  int c = colour_or_fg(m, colour);
  switch (kind) {
    case grkind::line:
      m.gr.line(x1, y1, x2, y2, c);
      return;
    case grkind::box:
      m.gr.box(x1, y1, x2, y2, c);
      return;
    case grkind::fill:
      m.gr.fillbox(x1, y1, x2, y2, c);
      return;
    case grkind::fill_border:
      m.gr.fillbox(x1, y1, x2, y2, c);
      m.gr.box(x1, y1, x2, y2, border < 0 ? c : border & 15);
      return;
  }
}

void gr_pset(machine& m, int x, int y, int colour) { m.gr.pset(x, y, colour_or_fg(m, colour)); }

int gr_point(machine& m, int x, int y) { return m.gr.point(x, y); }

void gr_paint(machine& m, int x, int y, int colour, int border) {
  m.gr.paint(x, y, colour_or_fg(m, colour), border < 0 ? colour_or_fg(m, colour) : border & 15);
}

void gr_circle(machine& m, int cx, int cy, int r, int colour, int start, int end) {
  int c = colour_or_fg(m, colour);
  if (r < 0) return;
  if (start == end) {
    m.gr.circle(cx, cy, r, c);
    return;
  }
  // The same midpoint walk as the full circle, keeping the dots inside the arc.
  graphics::circle_walk(r, [&](int dx, int dy) {
    if (on_arc(screen_angle(dx, dy), start, end)) m.gr.pset(cx + dx, cy + dy, c);
  });
}

grimage gr_get(machine& m, int x1, int y1, int x2, int y2) { return m.gr.get(x1, y1, x2, y2); }

void gr_put(machine& m, int x, int y, const grimage& img) { m.gr.put(x, y, img); }

}  // namespace kob
