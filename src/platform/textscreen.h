// The 80 x 25 text screen: one Shift-JIS code and one PC-9801 attribute byte per cell.
#pragma once
#include <array>
#include <cstdint>

namespace kob {

inline constexpr int screen_cols = 80;
inline constexpr int screen_rows = 25;

// PC-9801 text attribute bits.
namespace attrbit {
inline constexpr uint8_t visible = 0x01;  // 0 means secret
inline constexpr uint8_t blink = 0x02;
inline constexpr uint8_t reverse = 0x04;
inline constexpr uint8_t underline = 0x08;
inline constexpr uint8_t blue = 0x20;
inline constexpr uint8_t red = 0x40;
inline constexpr uint8_t green = 0x80;
}  // namespace attrbit

inline constexpr uint8_t attr_white = 0xE1;
inline constexpr uint8_t attr_cyan = 0xA1;
inline constexpr uint8_t attr_blue = 0x21;
inline constexpr uint8_t attr_black = 0x01;

enum class half : uint8_t { single, left, right };

// A double-byte character keeps its Shift-JIS pair (lead << 8 | trail) in both of its cells.
struct cell {
  uint16_t code = ' ';
  uint8_t attr = attr_white;
  half part = half::single;
  bool operator==(const cell&) const = default;
};

struct cursorstate {
  int col = 0;
  int row = 0;
  bool shown = true;
  bool blink = true;
  int top = 0;      // raster lines of the cursor block, 0..15 within the cell
  int bottom = 15;
  int rate = 12;    // blink rate in display controller units
  bool operator==(const cursorstate&) const = default;
};

class textscreen {
 public:
  textscreen() { clear(attr_white); }

  const cell& at(int col, int row) const { return cells_[index(col, row)]; }
  const cell& at(int idx) const { return cells_[idx]; }
  static int index(int col, int row) { return row * screen_cols + col; }
  static bool inside(int col, int row) {
    return col >= 0 && col < screen_cols && row >= 0 && row < screen_rows;
  }

  // Writes keep the half-cell rule: a half of a double-byte character left alone becomes a blank.
  // A cell that already holds it is left as it is, unstamped (the clock rewrites its unchanged
  // digits, a blanked area its blanks), without a call.
  void put_single(int col, int row, uint8_t code, uint8_t attr) {
    if (!inside(col, row)) return;
    const cell want{code, attr, half::single};
    if (!(cells_[index(col, row)] == want)) replace_single(col, row, want);
  }
  // Writes both halves at col and col + 1; refused when col is the last column.
  bool put_double(int col, int row, uint16_t sjis, uint8_t attr);
  void set_attr(int col, int row, uint8_t attr) {
    if (!inside(col, row) || cells_[index(col, row)].attr == attr) return;
    cells_[index(col, row)].attr = attr;
    stamp(index(col, row));
  }
  // Raw copy of a cell (scrolling); the caller keeps pairs together.
  void set_raw(int col, int row, const cell& c) {
    if (!inside(col, row) || cells_[index(col, row)] == c) return;
    cells_[index(col, row)] = c;
    stamp(index(col, row));
  }
  // Blanks the orphaned half of a double-byte character that a write at col is about to split.
  void break_pair_at(int col, int row);
  void clear(uint8_t attr);

  cursorstate cursor;

  // What changed, as change stamps: every write takes the next number of a running count and
  // leaves it on its cell and its row. A reader keeps the count it saw last and asks what is
  // newer, so any number of readers follow the same screen without clearing anything, and a
  // write costs a few stores. The count only grows (64 bits do not wrap in any run).
  uint64_t changes() const { return count_; }
  bool row_changed(int row, uint64_t since) const { return rows_[row] > since || all_ > since; }
  bool changed(int idx, uint64_t since) const { return stamps_[idx] > since || all_ > since; }

 private:
  void replace_single(int col, int row, const cell& want);
  void stamp(int idx) {
    ++count_;
    stamps_[idx] = count_;
    rows_[idx / screen_cols] = count_;
  }

  std::array<cell, screen_cols * screen_rows> cells_{};
  std::array<uint64_t, screen_cols * screen_rows> stamps_{};
  std::array<uint64_t, screen_rows> rows_{};
  uint64_t all_ = 0;  // the stamp of the last write of every cell (a clear)
  uint64_t count_ = 0;
};

}  // namespace kob
