// Stroke text: the outlines of the stroke table scaled into each character's box and painted.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include "term/stroke.h"

namespace kob {
namespace {

constexpr int grid_w = 100;
constexpr int grid_h = 120;

struct point {
  int x, y;
};

// "x,y x,y" pairs of one outline or of the paint points.
std::vector<point> points(const char* s, const char* end) {
  std::vector<point> out;
  while (s < end) {
    char* next = nullptr;
    long x = std::strtol(s, &next, 10);
    if (next == s || next >= end || *next != ',') break;
    s = next + 1;
    long y = std::strtol(s, &next, 10);
    if (next == s) break;
    out.push_back({static_cast<int>(x), static_cast<int>(y)});
    s = next;
    while (s < end && *s == ' ') ++s;
  }
  return out;
}

std::vector<std::vector<point>> outlines(const char* s) {
  std::vector<std::vector<point>> out;
  while (*s) {
    const char* end = s;
    while (*end && *end != ';') ++end;
    while (s < end && *s == ' ') ++s;
    auto p = points(s, end);
    if (!p.empty()) out.push_back(std::move(p));
    s = *end ? end + 1 : end;
  }
  return out;
}

struct box {
  int x, y, w, h;
  point at(point g) const {
    return {x + (g.x * w + grid_w / 2) / grid_w, y + (g.y * h + grid_h / 2) / grid_h};
  }
};

void draw_glyph(machine& m, const strokeglyph& g, const box& b, int colour, int paint) {
  for (const auto& outline : outlines(g.outlines)) {
    for (size_t i = 0; i < outline.size(); ++i) {
      point p = b.at(outline[i]), q = b.at(outline[(i + 1) % outline.size()]);
      m.gr.line(p.x, p.y, q.x, q.y, colour);
    }
  }
  if (paint < 0) return;
  // The paint stays inside the character's box even where a tiny scale closes no area.
  auto view = m.gr.view();
  m.gr.set_view(std::max(b.x, view.x1), std::max(b.y, view.y1),
                std::min(b.x + b.w, view.x2), std::min(b.y + b.h, view.y2));
  if (b.x + b.w >= view.x1 && b.x <= view.x2 && b.y + b.h >= view.y1 && b.y <= view.y2) {
    const char* s = g.paints;
    for (point p : points(s, s + std::char_traits<char>::length(s))) {
      point d = b.at(p);
      m.gr.paint(d.x, d.y, paint, colour);
    }
  }
  m.gr.set_view(view.x1, view.y1, view.x2, view.y2);
}

}  // namespace

const strokeglyph& stroke_glyph(char ch) {
  auto t = stroke_table();
  char want = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  for (const auto& g : t)
    if (g.ch == want && want != '\0') return g;
  return t.back();
}

void stroke_text(machine& m, int x, int y, int spacing, std::string_view text, int width,
                 int height, int colour, int paint) {
  if (width <= 0 || height <= 0) return;
  for (char ch : text) {
    draw_glyph(m, stroke_glyph(ch), box{x, y, width, height}, colour & 15, paint < 0 ? -1 : paint & 15);
    x += width + spacing;
  }
}

}  // namespace kob
