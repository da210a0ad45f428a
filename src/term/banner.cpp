// Banner text drawn at once or scrolled in from the right one dot column per display frame.
#include "term/banner.h"

#include <algorithm>
#include <vector>

#include "platform/sjis.h"
#include "term/conout.h"
#include "term/term.h"
#include "term/waits.h"

namespace kob {
namespace {

constexpr int banner_rows = 16;

// The codes of a Shift-JIS text; a lead byte without its trail byte is dropped.
std::vector<uint16_t> codes(std::string_view text) {
  std::vector<uint16_t> out;
  for (size_t i = 0; i < text.size(); ++i) {
    auto b = static_cast<uint8_t>(text[i]);
    if (!sj_islead(b)) {
      out.push_back(b);
    } else if (i + 1 < text.size() && sj_istrail(static_cast<uint8_t>(text[i + 1]))) {
      out.push_back(static_cast<uint16_t>(b << 8 | static_cast<uint8_t>(text[++i])));
    }
  }
  return out;
}

void dot_column(machine& m, int col, int row, const dotpattern& p, int x, uint8_t attr) {
  for (int y = 0; y < banner_rows; ++y) {
    if (textscreen::inside(col, row + y))
      m.scr.put_single(col, row + y, p.dot(x, y) ? sym::block : ' ', attr);
  }
}

}  // namespace

void banner_text(term& t, int col, int row, std::string_view text, uint8_t attr) {
  for (uint16_t code : codes(text)) {
    dotpattern p = t.font.pattern(code);
    for (int x = 0; x < p.width && col < screen_cols; ++x, ++col)
      if (col >= 0) dot_column(t.m, col, row, p, x, attr);
    if (col >= screen_cols) break;
  }
}

void banner_scroll(term& t, int col1, int row, int col2, std::string_view text, uint8_t attr) {
  if (col1 > col2) std::swap(col1, col2);
  col1 = std::max(col1, 0);
  col2 = std::min(col2, screen_cols - 1);
  int last = std::min(row + banner_rows - 1, screen_rows - 1);
  if (col1 > col2 || row < 0 || row > last) return;
  for (uint16_t code : codes(text)) {
    dotpattern p = t.font.pattern(code);
    for (int x = 0; x < p.width; ++x) {
      frame_wait(t.m, 1);
      scroll_left(t.m, col1, row, col2, last, attr);
      dot_column(t.m, col2, row, p, x, attr);
      t.m.disp.refresh();
    }
  }
}

}  // namespace kob
