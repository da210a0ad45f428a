// Majority colours of the dots behind each text cell.
#include "platform/cellbg.h"

namespace kob {
namespace {

constexpr int cell_w = gr_width / screen_cols;   // 8
constexpr int cell_h = gr_height / screen_rows;  // 16

// The most frequent colour; a tie goes to the lower palette index, so the result is stable.
uint8_t majority(const std::array<uint16_t, 16>& n) {
  int best = 0;
  for (int i = 1; i < 16; ++i)
    if (n[i] > n[best]) best = i;
  return static_cast<uint8_t>(best);
}

}  // namespace

void cellbg::update(const graphics& gr) {
  if (valid && version == gr.version()) return;
  ++scans;
  for (int row = 0; row < screen_rows; ++row) {
    for (int col = 0; col < screen_cols; ++col) {
      std::array<uint16_t, 16> top{}, bottom{};
      for (int y = 0; y < cell_h; ++y) {
        auto& half = y < cell_h / 2 ? top : bottom;
        int py = row * cell_h + y;
        for (int x = 0; x < cell_w; ++x) ++half[gr.shown_dot(col * cell_w + x, py) & 15];
      }
      std::array<uint16_t, 16> whole{};
      for (int i = 0; i < 16; ++i) whole[i] = static_cast<uint16_t>(top[i] + bottom[i]);
      cells[textscreen::index(col, row)] = cellcolours{majority(whole), majority(top), majority(bottom)};
    }
  }
  version = gr.version();
  valid = true;
}

}  // namespace kob
