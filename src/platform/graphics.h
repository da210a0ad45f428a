// The 640 x 400 graphics layer under the text: 4 bits a dot, two banks, a 16-entry palette.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "platform/zeroplane.h"

namespace kob {

inline constexpr int gr_width = 640;
inline constexpr int gr_height = 400;

// A rectangle of dots copied out by get and back by put.
struct grimage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> dots;
  std::vector<uint64_t> order;  // the dots' draw order as get found it; empty: all drawn at once
};

// The graphics routines' screen settings: the mode and the colours of border, background and
// drawing when a call names none.
struct grsettings {
  int mode = 3;
  int border = 0;
  int background = 0;
  int foreground = 7;
};

class graphics {
 public:
  graphics();

  // Palette entries hold 12 bits: green, red, blue, 4 bits each (0xGRB).
  void set_palette(int index, uint16_t grb);
  uint16_t palette(int index) const { return palette_[index & 15]; }

  void select(int drawbank, int showbank);  // -1 leaves a bank unchanged
  int drawbank() const { return draw_; }
  int showbank() const { return show_; }
  void show(bool on) {
    if (on != shown_) look_ = ++count_;
    shown_ = on;
  }
  bool shown() const { return shown_; }
  void set_view(int x1, int y1, int x2, int y2);
  struct viewport {
    int x1, y1, x2, y2;
  };
  viewport view() const { return {vx1_, vy1_, vx2_, vy2_}; }

  void clear();            // the drawing bank
  void clear_all();        // both banks
  void pset(int x, int y, int colour);
  int point(int x, int y) const;            // drawing bank; -1 outside
  int shown_dot(int x, int y) const;        // display bank
  // One dot row (0..399) of the display bank, gr_width dots: for readers of the whole layer.
  const uint8_t* shown_row(int y) const { return banks_[show_].data() + y * gr_width; }
  // The same row's draw order: per dot, the change count of the drawing that last wrote it, so
  // that a reader can tell what was drawn over what (a window's box over the band under it).
  const uint64_t* shown_order_row(int y) const { return order_[show_].data() + y * gr_width; }
  void line(int x1, int y1, int x2, int y2, int colour);
  void box(int x1, int y1, int x2, int y2, int colour);
  void fillbox(int x1, int y1, int x2, int y2, int colour);
  void circle(int cx, int cy, int r, int colour);
  // The midpoint walk of a circle of radius r: visit(dx, dy) for each dot, relative to the centre.
  template <class F>
  static void circle_walk(int r, F visit) {
    int x = r, y = 0, err = 1 - r;
    while (x >= y) {
      const int pts[8][2] = {{x, y}, {y, x}, {-y, x}, {-x, y}, {-x, -y}, {-y, -x}, {y, -x}, {x, -y}};
      for (auto& p : pts) visit(p[0], p[1]);
      ++y;
      if (err < 0) {
        err += 2 * y + 1;
      } else {
        --x;
        err += 2 * (y - x) + 1;
      }
    }
  }
  // Fills the area around (x, y) bounded by the border colour.
  void paint(int x, int y, int colour, int border);
  grimage get(int x1, int y1, int x2, int y2) const;
  void put(int x, int y, const grimage& img);

  // What changed, as change stamps in text cells (8 x 16 dots), as the text screen keeps them:
  // per bank, so drawing on the hidden bank or choosing the bank to draw on changes nothing
  // shown. dots_changed covers the display bank, and a switch of it.
  uint64_t changes() const { return count_; }
  bool row_dots_changed(int row, uint64_t since) const {
    return shown_since(since) || rows_[show_][row] > since;
  }
  bool dots_changed(int idx, uint64_t since) const {
    return shown_since(since) || stamps_[show_][idx] > since;
  }
  // The palette or the layer shown or hidden: every cell's colours.
  bool look_changed(uint64_t since) const { return look_ > since; }

  grsettings settings;

 private:
  zeroplane<uint8_t>& bank(int b) { return banks_[b & 1]; }
  // One dot of the drawing bank, written by the drawing whose stamp comes next.
  void dot(int i, int colour) {
    banks_[draw_][i] = static_cast<uint8_t>(colour & 15);
    order_[draw_][i] = count_ + 1;
  }
  bool inview(int x, int y) const {
    return x >= vx1_ && x <= vx2_ && y >= vy1_ && y <= vy2_;
  }
  bool shown_since(uint64_t since) const { return switched_ > since || all_[show_] > since; }
  // Stamps the cells under the dots x1..x2, y1..y2 (inside the layer) of the drawing bank.
  void stamp(int x1, int y1, int x2, int y2);
  void stamp_all(int b) { all_[b & 1] = ++count_; }

  static constexpr size_t ndots = static_cast<size_t>(gr_width) * gr_height;
  std::array<zeroplane<uint8_t>, 2> banks_{zeroplane<uint8_t>(ndots), zeroplane<uint8_t>(ndots)};
  // Per dot: see shown_order_row.
  std::array<zeroplane<uint64_t>, 2> order_{zeroplane<uint64_t>(ndots), zeroplane<uint64_t>(ndots)};
  std::array<uint16_t, 16> palette_{};
  int draw_ = 0;
  int show_ = 0;
  bool shown_ = true;
  int vx1_ = 0, vy1_ = 0, vx2_ = gr_width - 1, vy2_ = gr_height - 1;
  static constexpr int ncells = gr_width / 8 * (gr_height / 16);
  std::array<std::array<uint64_t, ncells>, 2> stamps_{};
  std::array<std::array<uint64_t, gr_height / 16>, 2> rows_{};
  std::array<uint64_t, 2> all_{};  // the last write of a whole bank
  uint64_t switched_ = 0;          // the last change of the display bank
  uint64_t look_ = 0;
  uint64_t count_ = 0;
};

}  // namespace kob
