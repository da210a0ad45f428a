// Console output: Shift-JIS text with wrap and scrolling, and the console's escape sequences.
#include "platform/console.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/sjis.h"

namespace kob {
namespace {

std::vector<int> numbers(const std::string& params) {
  std::vector<int> out;
  int v = 0;
  bool any = false;
  for (char c : params) {
    if (c >= '0' && c <= '9') {
      v = std::min(v * 10 + (c - '0'), 9999);
      any = true;
    } else if (c == ';') {
      out.push_back(any ? v : -1);
      v = 0;
      any = false;
    }
  }
  out.push_back(any ? v : -1);
  return out;
}

// ANSI colour order (bit 0 red, bit 1 green, bit 2 blue) to PC-9801 attribute bits.
uint8_t ansi_colour(int n) {
  return static_cast<uint8_t>(((n & 1) ? attrbit::red : 0) | ((n & 2) ? attrbit::green : 0) |
                              ((n & 4) ? attrbit::blue : 0));
}

// The console's own colour codes 16..23 (bit 0 red, bit 1 blue, bit 2 green).
uint8_t pc98_colour(int n) {
  return static_cast<uint8_t>(((n & 1) ? attrbit::red : 0) | ((n & 2) ? attrbit::blue : 0) |
                              ((n & 4) ? attrbit::green : 0));
}

constexpr uint8_t colour_mask = attrbit::red | attrbit::green | attrbit::blue;

}  // namespace

void console::move(int col, int row) {
  if (col >= 0) col_ = std::min(col, screen_cols - 1);
  if (row >= 0) row_ = std::min(row, screen_rows - 1);
  scr_.cursor.col = col_;
  scr_.cursor.row = row_;
}

void console::write(std::string_view bytes) {
  for (char c : bytes) putc(static_cast<uint8_t>(c));
  scr_.cursor.col = std::min(col_, screen_cols - 1);
  scr_.cursor.row = row_;
  if (after_write) after_write();
}

void console::putc(uint8_t b) {
  switch (state_) {
    case state::text:
      if (b == 0x1B) {
        lead_ = 0;
        state_ = state::esc;
      } else {
        text_byte(b);
      }
      return;
    case state::esc:
      if (b == '[') {
        params_.clear();
        state_ = state::csi;
      } else if (b == '=') {
        state_ = state::eqrow;
      } else {
        if (b == '*') {
          clear_screen();
        }
        state_ = state::text;
      }
      return;
    case state::eqrow:
      eqrow_ = b - 0x20;
      state_ = state::eqcol;
      return;
    case state::eqcol:
      col_ = std::clamp(b - 0x20, 0, screen_cols - 1);
      row_ = std::clamp(eqrow_, 0, screen_rows - 1);
      state_ = state::text;
      return;
    case state::csi:
      if ((b >= '0' && b <= '9') || b == ';' || b == '>' || b == '?') {
        if (params_.size() < 32) params_ += static_cast<char>(b);
      } else {
        sequence(static_cast<char>(b));
        state_ = state::text;
      }
      return;
  }
}

void console::text_byte(uint8_t b) {
  if (lead_) {
    uint8_t lead = lead_;
    lead_ = 0;
    if (sj_istrail(b)) {
      if (col_ >= screen_cols - 1) newline();
      scr_.put_double(col_, row_, static_cast<uint16_t>(lead << 8 | b), attr_);
      col_ += 2;
      return;
    }
  }
  switch (b) {
    case '\n':
      newline();
      return;
    case '\r':
      col_ = 0;
      return;
    case '\b':
      if (col_ > 0) col_ = std::min(col_, screen_cols) - 1;
      return;
    case '\t':
      do {
        text_byte(' ');
      } while (col_ % 8 != 0 && col_ < screen_cols);
      return;
    case 0x07:
    case 0x00:
      return;
    default:
      break;
  }
  if (sj_islead(b)) {
    lead_ = b;
    return;
  }
  if (col_ >= screen_cols) newline();
  scr_.put_single(col_, row_, b, attr_);
  ++col_;
}

void console::newline() {
  col_ = 0;
  int bottom = keyline_hidden_ ? screen_rows - 1 : screen_rows - 2;
  if (row_ < bottom) {
    ++row_;
    return;
  }
  for (int r = 0; r < bottom; ++r)
    for (int c = 0; c < screen_cols; ++c) scr_.set_raw(c, r, scr_.at(c, r + 1));
  for (int c = 0; c < screen_cols; ++c) scr_.set_raw(c, bottom, cell{' ', attr_white, half::single});
}

void console::clear_screen() {
  scr_.clear(attr_white);
  col_ = 0;
  row_ = 0;
}

void console::sgr() {
  for (int n : numbers(params_)) {
    if (n <= 0) {
      attr_ = attr_white;
    } else if (n == 4) {
      attr_ |= attrbit::underline;
    } else if (n == 5) {
      attr_ |= attrbit::blink;
    } else if (n == 7) {
      attr_ |= attrbit::reverse;
    } else if (n == 8) {
      attr_ &= static_cast<uint8_t>(~attrbit::visible);
    } else if (n >= 16 && n <= 23) {
      attr_ = static_cast<uint8_t>((attr_ & ~colour_mask) | pc98_colour(n - 16));
    } else if (n >= 30 && n <= 37) {
      attr_ = static_cast<uint8_t>((attr_ & ~colour_mask) | ansi_colour(n - 30));
    } else if (n >= 40 && n <= 47) {
      attr_ = static_cast<uint8_t>((attr_ & ~colour_mask) | ansi_colour(n - 40) | attrbit::reverse);
    }
  }
}

void console::sequence(char final) {
  bool private_mode = !params_.empty() && params_[0] == '>';
  if (private_mode) {
    int n = std::atoi(params_.c_str() + 1);
    bool set = final == 'h';
    if (final != 'h' && final != 'l') return;
    // The console's own cursor switch; the hardware cursor may also be switched directly.
    if (n == 5) {
      cursor_hidden_ = set;
      scr_.cursor.shown = !set;
    }
    if (n == 1) keyline_hidden_ = set;
    return;
  }
  auto p = numbers(params_);
  auto arg = [&](size_t i, int dflt) { return i < p.size() && p[i] > 0 ? p[i] : dflt; };
  switch (final) {
    case 'm':
      sgr();
      break;
    case 'H':
    case 'f':
      row_ = std::clamp(arg(0, 1) - 1, 0, screen_rows - 1);
      col_ = std::clamp(arg(1, 1) - 1, 0, screen_cols - 1);
      break;
    case 'A':
      row_ = std::max(0, row_ - arg(0, 1));
      break;
    case 'B':
      row_ = std::min(screen_rows - 1, row_ + arg(0, 1));
      break;
    case 'C':
      col_ = std::min(screen_cols - 1, col_ + arg(0, 1));
      break;
    case 'D':
      col_ = std::max(0, std::min(col_, screen_cols - 1) - arg(0, 1));
      break;
    case 'J': {
      int mode = p.empty() || p[0] < 0 ? 0 : p[0];
      if (mode == 2) {
        clear_screen();
      } else {
        // Past a full row the cursor waits at column 80, still on that row.
        int here = textscreen::index(std::min(col_, screen_cols - 1), row_);
        int from = mode == 0 ? here : 0;
        int to = mode == 0 ? screen_cols * screen_rows - 1 : here;
        for (int i = from; i <= to; ++i)
          scr_.put_single(i % screen_cols, i / screen_cols, ' ', attr_white);
      }
      break;
    }
    case 'K': {
      int mode = p.empty() || p[0] < 0 ? 0 : p[0];
      int from = mode == 0 ? std::min(col_, screen_cols - 1) : 0;
      int to = mode == 1 ? col_ : screen_cols - 1;
      for (int c = from; c <= to && c < screen_cols; ++c) scr_.put_single(c, row_, ' ', attr_white);
      break;
    }
    case 's':
      saved_col_ = col_;
      saved_row_ = row_;
      break;
    case 'u':
      col_ = saved_col_;
      row_ = saved_row_;
      break;
    default:
      break;
  }
}

}  // namespace kob
