// The DOS console: interprets what the program writes (Shift-JIS text and escape sequences).
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/textscreen.h"

namespace kob {

class console {
 public:
  explicit console(textscreen& scr) : scr_(scr) {}

  void write(std::string_view bytes);
  // Run after every write while set: the start-up shows each of its lines on the terminal at once.
  std::function<void()> after_write;
  void putc(uint8_t b);

  int col() const { return col_; }
  int row() const { return row_; }
  void move(int col, int row);  // negative keeps the current value
  uint8_t attr() const { return attr_; }
  bool cursor_hidden() const { return cursor_hidden_; }
  bool keyline_hidden() const { return keyline_hidden_; }

 private:
  void text_byte(uint8_t b);
  void newline();
  void sequence(char final);
  void sgr();
  void clear_screen();

  textscreen& scr_;
  int col_ = 0;
  int row_ = 0;
  int saved_col_ = 0;
  int saved_row_ = 0;
  uint8_t attr_ = attr_white;
  bool cursor_hidden_ = false;
  bool keyline_hidden_ = false;
  uint8_t lead_ = 0;
  enum class state { text, esc, csi, eqrow, eqcol } state_ = state::text;
  std::string params_;
  int eqrow_ = 0;
};

}  // namespace kob
