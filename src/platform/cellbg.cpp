// Majority colours of the dots behind each text cell.
#include "platform/cellbg.h"

#include <algorithm>
#include <cstring>

namespace kob {
namespace {

constexpr int cell_w = gr_width / screen_cols;   // 8
constexpr int cell_h = gr_height / screen_rows;  // 16

// The colour of an 8 x 8 half when all its dots share it (the usual case: bands and boxes), or -1.
int uniform(const graphics& gr, int col, int y0) {
  const uint8_t first = gr.shown_row(y0)[col * cell_w];
  const uint64_t all = 0x0101010101010101ull * first;
  for (int y = y0; y < y0 + cell_h / 2; ++y) {
    uint64_t eight;
    std::memcpy(&eight, gr.shown_row(y) + col * cell_w, sizeof eight);
    if (eight != all) return -1;
  }
  return first;
}

// The dots of one colour in part of a cell: how many, and the latest drawing among them.
struct tally {
  std::array<uint16_t, 16> n{};
  std::array<uint64_t, 16> last{};
  void add(uint8_t colour, uint64_t order) {
    ++n[colour];
    last[colour] = std::max(last[colour], order);
  }
  void add(const tally& o) {
    for (int i = 0; i < 16; ++i) {
      n[i] = static_cast<uint16_t>(n[i] + o.n[i]);
      last[i] = std::max(last[i], o.last[i]);
    }
  }
};

// The most frequent colour. A tie goes to the colour drawn last, which lies over the others: a
// window's box over the band, the band over the frame. Dots drawn at once tie to the lower index.
uint8_t majority(const tally& t) {
  int best = 0;
  for (int i = 1; i < 16; ++i)
    if (t.n[i] > t.n[best] || (t.n[i] == t.n[best] && t.last[i] > t.last[best])) best = i;
  return static_cast<uint8_t>(best);
}

}  // namespace

void cellbg::update(const graphics& gr) {
  bool all = of != &gr;
  if (!all && seen == gr.changes()) return;
  uint64_t before = cells_read;
  for (int row = 0; row < screen_rows; ++row) {
    if (!all && !gr.row_dots_changed(row, seen)) continue;
    for (int col = 0; col < screen_cols; ++col) {
      if (!all && !gr.dots_changed(textscreen::index(col, row), seen)) continue;
      ++cells_read;
      int y0 = row * cell_h;
      int ut = uniform(gr, col, y0);
      if (ut >= 0 && uniform(gr, col, y0 + cell_h / 2) == ut) {
        uint8_t u = static_cast<uint8_t>(ut);
        cells[textscreen::index(col, row)] = cellcolours{u, u, u};
        continue;
      }
      tally top, bottom;
      for (int y = 0; y < cell_h; ++y) {
        auto& half = y < cell_h / 2 ? top : bottom;
        const uint8_t* dots = gr.shown_row(y0 + y) + col * cell_w;
        const uint64_t* order = gr.shown_order_row(y0 + y) + col * cell_w;
        for (int x = 0; x < cell_w; ++x) half.add(dots[x] & 15, order[x]);
      }
      tally whole = top;
      whole.add(bottom);
      cells[textscreen::index(col, row)] = cellcolours{majority(whole), majority(top), majority(bottom)};
    }
  }
  if (cells_read != before) ++scans;
  seen = gr.changes();
  of = &gr;
}

}  // namespace kob
