// The field editor: edits a fixed-width Shift-JIS field in place on the text screen.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "platform/textscreen.h"

namespace kob {

struct term;

// Exit-key bits: a set bit makes that key end the edit.
namespace exitkey {
inline constexpr uint16_t past = 0x0001;   // typing past the last column (key::past)
inline constexpr uint16_t left = 0x0002;   // ← in column 1
inline constexpr uint16_t right = 0x0004;  // → in the last column
inline constexpr uint16_t ret = 0x0010;
inline constexpr uint16_t tab = 0x0020;
inline constexpr uint16_t esc = 0x0040;
inline constexpr uint16_t ctrl_c = 0x0080;
inline constexpr uint16_t shift_home = 0x0100;
inline constexpr uint16_t help = 0x0200;
inline constexpr uint16_t home = 0x0400;
inline constexpr uint16_t down = 0x1000;
inline constexpr uint16_t up = 0x2000;
inline constexpr uint16_t rolldown = 0x4000;
inline constexpr uint16_t rollup = 0x8000;
inline constexpr uint16_t all = 0xFFFF;
}  // namespace exitkey

// Bit n stands for F(n+1), F1 to F20.
inline constexpr uint32_t fkeys_all = 0xFFFFF;

// The settings of one member of the editor family; they last from one edit to the next.
struct editsettings {
  bool insert = false;
  int tabsize = 8;
  bool beep = true;
  uint16_t exitkeys = exitkey::all;
  uint32_t fkeyexits = fkeys_all;
  uint8_t aftercolour = attr_white;
  bool upper = false;   // set by each call from the sign of its mode
  int window = 80;      // where the cursor sits in a scrolled view at the start, percent
  int column = 1;       // 1-based cursor column, kept from the previous call
  // The value shown is an example: the first character typed replaces all of it, while a
  // cursor or editing key first keeps it to be edited. Drawn in reverse while it stands.
  bool replace = false;
  // Control bytes (bit n for byte n, 0 to 31) that end the edit with their own code.
  uint32_t ctrlexits = 0;
  // Runs after each key that changed the text, with the text as it now stands (lineedit only).
  std::function<void(std::string_view)> changed;
};

// The editors' run-long state, a member of term.
struct editors {
  editsettings line;         // lineedit and formedit
  editsettings fixed;        // lineedit_fixed and formedit_fixed
  int formstart = 0;         // above 100: formedit starts on item (formstart - 100)
  int formstart_fixed = 0;   // the same for formedit_fixed
};

// Edits text (width bytes afterwards) where the console cursor stands, showing view columns.
// mode: character class 0..3, negative for the same class in capitals. cursor: starting column,
// 0 keeps the previous one. Returns the code of the key that ended the edit (3, 9, 10..14, 27,
// a letter after FS, 32 for typing past the end) or the edit hook's abort value.
int lineedit(term& t, int mode, int width, int view, int cursor, uint8_t colour, std::string& text);
// The same over the whole field, waiting with getkey, with its own settings; no abort value.
int lineedit_fixed(term& t, int mode, int width, int cursor, uint8_t colour, std::string& text);

}  // namespace kob
