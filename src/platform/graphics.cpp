// Drawing on the graphics layer model: the roles the graphics ROM routines played.
#include "platform/graphics.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace kob {

graphics::graphics() {
  // The machine's start-up palette: the eight digital colours, then their darker forms.
  static constexpr uint16_t boot[16] = {0x000, 0x00F, 0x0F0, 0x0FF, 0xF00, 0xF0F, 0xFF0, 0xFFF,
                                        0x777, 0x007, 0x070, 0x077, 0x700, 0x707, 0x770, 0xAAA};
  std::copy(std::begin(boot), std::end(boot), palette_.begin());
}

void graphics::set_palette(int index, uint16_t grb) {
  if (palette_[index & 15] == (grb & 0xFFF)) return;
  palette_[index & 15] = grb & 0xFFF;
  look_ = ++count_;
}

void graphics::select(int drawbank, int showbank) {
  if (drawbank >= 0) draw_ = drawbank & 1;
  if (showbank >= 0 && (showbank & 1) != show_) {
    show_ = showbank & 1;
    switched_ = ++count_;
  }
}

void graphics::stamp(int x1, int y1, int x2, int y2) {
  if (x1 > x2 || y1 > y2) return;
  ++count_;
  auto& cells = stamps_[draw_];
  auto& rows = rows_[draw_];
  for (int row = y1 / 16; row <= y2 / 16; ++row) {
    rows[row] = count_;
    for (int col = x1 / 8; col <= x2 / 8; ++col) cells[row * (gr_width / 8) + col] = count_;
  }
}

void graphics::set_view(int x1, int y1, int x2, int y2) {
  vx1_ = std::clamp(std::min(x1, x2), 0, gr_width - 1);
  vx2_ = std::clamp(std::max(x1, x2), 0, gr_width - 1);
  vy1_ = std::clamp(std::min(y1, y2), 0, gr_height - 1);
  vy2_ = std::clamp(std::max(y1, y2), 0, gr_height - 1);
}

void graphics::clear() {
  std::fill(bank(draw_).begin(), bank(draw_).end(), 0);
  std::fill(order_[draw_].begin(), order_[draw_].end(), count_ + 1);
  stamp_all(draw_);
}

void graphics::clear_all() {
  for (auto& b : banks_) std::fill(b.begin(), b.end(), 0);
  for (auto& o : order_) std::fill(o.begin(), o.end(), count_ + 1);
  stamp_all(0);
  stamp_all(1);
}

void graphics::pset(int x, int y, int colour) {
  if (!inview(x, y)) return;
  dot(y * gr_width + x, colour);
  stamp(x, y, x, y);
}

int graphics::point(int x, int y) const {
  if (x < 0 || x >= gr_width || y < 0 || y >= gr_height) return -1;
  return banks_[draw_][y * gr_width + x];
}

int graphics::shown_dot(int x, int y) const {
  if (x < 0 || x >= gr_width || y < 0 || y >= gr_height) return 0;
  return banks_[show_][y * gr_width + x];
}

void graphics::line(int x1, int y1, int x2, int y2, int colour) {
  int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
  int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    pset(x1, y1, colour);
    if (x1 == x2 && y1 == y2) break;
    int e2 = 2 * err;
    if (e2 >= dy) { err += dy; x1 += sx; }
    if (e2 <= dx) { err += dx; y1 += sy; }
  }
}

void graphics::box(int x1, int y1, int x2, int y2, int colour) {
  line(x1, y1, x2, y1, colour);
  line(x2, y1, x2, y2, colour);
  line(x2, y2, x1, y2, colour);
  line(x1, y2, x1, y1, colour);
}

void graphics::fillbox(int x1, int y1, int x2, int y2, int colour) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  x1 = std::max(x1, vx1_); x2 = std::min(x2, vx2_);
  y1 = std::max(y1, vy1_); y2 = std::min(y2, vy2_);
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) dot(y * gr_width + x, colour);
  stamp(x1, y1, x2, y2);
}

void graphics::circle(int cx, int cy, int r, int colour) {
  circle_walk(r, [&](int dx, int dy) { pset(cx + dx, cy + dy, colour); });
}

void graphics::paint(int x, int y, int colour, int border) {
  if (!inview(x, y)) return;
  auto& b = bank(draw_);
  auto blocked = [&](int px, int py) {
    int c = b[py * gr_width + px];
    return c == (border & 15) || c == (colour & 15);
  };
  if (blocked(x, y)) return;
  int lx = x, hx = x, ly = y, hy = y;  // the box of what was filled
  // Scanline fill with an explicit stack: no recursion depth to run out of.
  std::vector<std::pair<int, int>> stack{{x, y}};
  while (!stack.empty()) {
    auto [px, py] = stack.back();
    stack.pop_back();
    if (blocked(px, py)) continue;
    int l = px, r = px;
    while (l > vx1_ && !blocked(l - 1, py)) --l;
    while (r < vx2_ && !blocked(r + 1, py)) ++r;
    for (int i = l; i <= r; ++i) dot(py * gr_width + i, colour);
    lx = std::min(lx, l);
    hx = std::max(hx, r);
    ly = std::min(ly, py);
    hy = std::max(hy, py);
    for (int ny : {py - 1, py + 1}) {
      if (ny < vy1_ || ny > vy2_) continue;
      bool open = false;
      for (int i = l; i <= r; ++i) {
        bool free = !blocked(i, ny);
        if (free && !open) stack.emplace_back(i, ny);
        open = free;
      }
    }
  }
  stamp(lx, ly, hx, hy);
}

grimage graphics::get(int x1, int y1, int x2, int y2) const {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  x1 = std::clamp(x1, 0, gr_width - 1); x2 = std::clamp(x2, 0, gr_width - 1);
  y1 = std::clamp(y1, 0, gr_height - 1); y2 = std::clamp(y2, 0, gr_height - 1);
  grimage img;
  img.width = x2 - x1 + 1;
  img.height = y2 - y1 + 1;
  img.dots.resize(static_cast<size_t>(img.width) * img.height);
  img.order.resize(img.dots.size());
  for (int y = 0; y < img.height; ++y) {
    size_t from = static_cast<size_t>(y1 + y) * gr_width + x1, to = static_cast<size_t>(y) * img.width;
    std::copy_n(&banks_[draw_][from], img.width, &img.dots[to]);
    std::copy_n(&order_[draw_][from], img.width, &img.order[to]);
  }
  return img;
}

void graphics::put(int x, int y, const grimage& img) {
  // The image goes over everything here, its dots in the order they had among themselves: a
  // window's saved background comes back as it was drawn. Each distinct order takes one count.
  const bool ordered = img.order.size() == img.dots.size();
  std::vector<uint64_t> ranks;
  if (ordered) {
    ranks = img.order;
    std::sort(ranks.begin(), ranks.end());
    ranks.erase(std::unique(ranks.begin(), ranks.end()), ranks.end());
  }
  const uint64_t base = count_ + 1;
  auto& b = bank(draw_);
  auto& o = order_[draw_];
  for (int j = 0; j < img.height; ++j)
    for (int i = 0; i < img.width; ++i) {
      int px = x + i, py = y + j;
      if (px < 0 || px >= gr_width || py < 0 || py >= gr_height) continue;
      size_t from = static_cast<size_t>(j) * img.width + i, to = static_cast<size_t>(py) * gr_width + px;
      b[to] = static_cast<uint8_t>(img.dots[from] & 15);
      o[to] = base + (ordered ? std::lower_bound(ranks.begin(), ranks.end(), img.order[from]) - ranks.begin() : 0);
    }
  if (ranks.size() > 1) count_ += ranks.size() - 1;
  stamp(std::max(x, 0), std::max(y, 0), std::min(x + img.width - 1, gr_width - 1),
        std::min(y + img.height - 1, gr_height - 1));
}

}  // namespace kob
