// The mouse pointer: reading the buttons, dragging the pointer, drawing it without leaving a trace.
#include "term/mouse.h"

#include <algorithm>
#include <array>

#include "term/term.h"
#include "term/waits.h"

namespace kob {
namespace {

// "#" takes the pointer's colour planes, "o" is its dark edge, "." leaves the graphics as they are.
// The tip, at the bottom centre (column 8, row 15), is the point the pointer stands for.
constexpr std::array<const char*, 16> pointer_shape = {
    ".....ooooooo....",  //
    ".....o#####o....",  //
    ".....o#####o....",  //
    ".....o#####o....",  //
    ".....o#####o....",  //
    ".....o#####o....",  //
    ".....o#####o....",  //
    ".ooooo#####ooooo",  //
    ".o#############o",  //
    "..o###########o.",  //
    "...o#########o..",  //
    "....o#######o...",  //
    ".....o#####o....",  //
    "......o###o.....",  //
    ".......o#o......",  //
    "........o.......",
};

unsigned buttons_of(const mousestate& s) {
  return (s.left ? mousebit::left : 0u) | (s.right ? mousebit::right : 0u);
}

// The pointer goes into the bank on display, whichever one the screens draw into.
struct shownbank {
  graphics& gr;
  int before;
  explicit shownbank(graphics& g) : gr(g), before(g.drawbank()) { gr.select(gr.showbank(), -1); }
  ~shownbank() { gr.select(before, -1); }
};

// Device motion into whole movement counts; the remainder waits for the next read.
int counts(int& rest, int delta) {
  int total = rest + delta;
  int n = total / mouse_count_dots;
  rest = total - n * mouse_count_dots;
  return n;
}

}  // namespace

void mouse_speed(term& t, int msp) { t.mouse.speed = msp != 0 ? msp : 2; }

unsigned mouse_buttons(term& t) { return buttons_of(t.m.mse.state()); }

void pointer_draw(term& t, int x, int y, int mode) {
  pointer_remove(t);
  graphics& gr = t.m.gr;
  shownbank bank(gr);
  int x1 = std::clamp(x - 8, 0, gr_width - 1), y1 = std::clamp(y - 15, 0, gr_height - 1);
  int x2 = std::clamp(x + 7, 0, gr_width - 1), y2 = std::clamp(y, 0, gr_height - 1);
  t.mouse.under = gr.get(x1, y1, x2, y2);
  t.mouse.px = x1;
  t.mouse.py = y1;
  t.mouse.shown = true;
  grimage img = t.mouse.under;
  for (int r = 0; r < 16; ++r)
    for (int c = 0; c < 16; ++c) {
      int gx = x - 8 + c, gy = y - 15 + r;
      if (gx < x1 || gx > x2 || gy < y1 || gy > y2) continue;
      char s = pointer_shape[r][c];
      if (s == '.') continue;
      img.dots[(gy - y1) * img.width + (gx - x1)] = static_cast<uint8_t>(s == '#' ? mode & 15 : 0);
    }
  gr.put(x1, y1, img);
}

void pointer_remove(term& t) {
  if (!t.mouse.shown) return;
  shownbank bank(t.m.gr);
  t.m.gr.put(t.mouse.px, t.mouse.py, t.mouse.under);
  t.mouse.shown = false;
}

unsigned mouse_track(term& t, int& x, int& y, int left, int top, int right, int bottom, int mode) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  mousestate s = t.m.mse.state();
  const unsigned start = buttons_of(s);
  x = std::clamp(x, left, right);
  y = std::clamp(y, top, bottom);
  pointer_draw(t, x, y, mode);
  int lastx = s.x, lasty = s.y, restx = 0, resty = 0;
  unsigned now = start;
  while (now == start) {
    s = t.m.mse.state();
    now = buttons_of(s);
    int nx = std::clamp(x + counts(restx, s.x - lastx) * t.mouse.speed, left, right);
    int ny = std::clamp(y + counts(resty, s.y - lasty) * t.mouse.speed, top, bottom);
    lastx = s.x;
    lasty = s.y;
    if (t.mouse.tracking) t.mouse.tracking();
    else frame_wait(t.m, 1);
    if (nx != x || ny != y) {
      x = nx;
      y = ny;
      pointer_draw(t, x, y, mode);
    }
    t.m.disp.refresh();
  }
  pointer_remove(t);
  return now;
}

}  // namespace kob
