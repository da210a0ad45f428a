// The mouse pointer: speed factor, the rectangle, the end of a drag and the pointer leaving no trace.
#include "term/mouse.h"

#include <gtest/gtest.h>

#include <vector>

#include "termfixture.h"

namespace kob {
namespace {

using testing::termfixture;

std::vector<uint8_t> all_dots(const graphics& g) { return g.get(0, 0, gr_width - 1, gr_height - 1).dots; }

TEST(mouse_track, the_speed_factor_scales_each_movement_count) {
  struct row {
    const char* name;
    int msp;
    int dx, dy;  // device dots
    int x, y;    // pointer after the drag, from (320, 200)
  };
  const row rows[] = {
      {"MSP=0 moves 2 dots per count", 0, 2, 0, 322, 200},
      {"MSP=5 moves 5 dots per count", 5, 2, 0, 325, 200},
      {"MSP=2 follows the device", 2, 16, -32, 336, 168},
      {"an odd dot waits for the next one", 2, 3, 0, 322, 200},
  };
  for (const row& rw : rows) {
    SCOPED_TRACE(rw.name);
    termfixture f;
    mouse_speed(f.t, rw.msp);
    f.tm.mse.push({true, false, 100, 100});
    f.tm.mse.push({true, false, 100, 100});
    f.tm.mse.push({true, false, 100 + rw.dx, 100 + rw.dy});
    f.tm.mse.push({false, false, 100 + rw.dx, 100 + rw.dy});
    int x = 320, y = 200;
    EXPECT_EQ(mouse_track(f.t, x, y, 0, 0, 639, 399, mouse_pointer_mode), 0u);
    EXPECT_EQ(x, rw.x);
    EXPECT_EQ(y, rw.y);
  }
}

TEST(mouse_track, the_pointer_never_leaves_the_rectangle) {
  termfixture f;
  f.tm.mse.push({true, false, 300, 200});
  f.tm.mse.push({true, false, 639, 0});
  f.tm.mse.push({true, false, 0, 399});
  f.tm.mse.push({true, false, 639, 399});
  f.tm.mse.push({false, false, 639, 399});
  int x = 300, y = 200, lowest = 999, highest = -1;
  f.t.mouse.tracking = [&] {
    lowest = std::min(lowest, x);
    highest = std::max(highest, x);
  };
  mouse_track(f.t, x, y, 100, 50, 400, 300, mouse_pointer_mode);
  EXPECT_GE(lowest, 100);
  EXPECT_LE(highest, 400);
  EXPECT_EQ(x, 400);
  EXPECT_EQ(y, 300);
}

TEST(mouse_track, a_change_of_the_buttons_ends_it_at_once) {
  struct row {
    const char* name;
    mousestate second;
    unsigned bits;
  };
  const row rows[] = {
      {"left released", {false, false, 10, 10}, 0u},
      {"right pressed as well", {true, true, 10, 10}, mousebit::left | mousebit::right},
  };
  for (const row& rw : rows) {
    SCOPED_TRACE(rw.name);
    termfixture f;
    f.tm.mse.push({true, false, 10, 10});
    f.tm.mse.push(rw.second);
    int x = 50, y = 50, steps = 0;
    f.t.mouse.tracking = [&] { ++steps; };
    EXPECT_EQ(mouse_track(f.t, x, y, 0, 0, 639, 399, 6), rw.bits);
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(f.tm.clk.frames_waited(), 0u);  // the callback stands in for the frame wait
  }
}

TEST(mouse_track, the_pointer_shows_in_its_planes_while_dragged_and_leaves_no_trace) {
  termfixture f;
  for (int y = 0; y < gr_height; ++y)
    for (int x = 0; x < gr_width; ++x) f.tm.m.gr.pset(x, y, (x + y) % 16);
  const auto before = all_dots(f.tm.m.gr);
  f.tm.mse.push({true, false, 0, 0});
  f.tm.mse.push({true, false, 0, 0});
  f.tm.mse.push({true, false, 40, 40});
  f.tm.mse.push({true, false, 40, 40});
  f.tm.mse.push({false, false, 40, 40});
  int x = 4, y = 4;  // near the corner: the sprite is cut by the layer's edge
  std::vector<int> body;
  f.t.mouse.tracking = [&] { body.push_back(f.tm.m.gr.point(x, y - 4)); };
  mouse_track(f.t, x, y, 0, 0, 639, 399, mouse_pointer_mode);
  EXPECT_EQ(x, 44);
  EXPECT_EQ(y, 44);
  ASSERT_FALSE(body.empty());
  for (int c : body) EXPECT_EQ(c, mouse_pointer_mode);
  EXPECT_TRUE(all_dots(f.tm.m.gr) == before);
}

TEST(mouse_buttons, left_and_right_bits) {
  termfixture f;
  f.tm.mse.push({true, true, 0, 0});
  EXPECT_EQ(mouse_buttons(f.t), mousebit::left | mousebit::right);
  f.tm.mse.push({false, true, 0, 0});
  EXPECT_EQ(mouse_buttons(f.t), mousebit::right);
}

}  // namespace
}  // namespace kob
