// The form editor: several fields edited one after another with the line editor.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kob {

struct term;

// One field of a form. Columns and the row count from 0, as the direct screen writes do.
// A width of 0 ends the list.
struct formitem {
  std::string label;
  std::string* value;  // edited in place; holds exactly width bytes afterwards
  int labelcol;
  int valuecol;
  int row;
  int width;
  int cursor;  // starting column, 1-based; 0 keeps the editor's column
  int mode;    // character class as for lineedit
};

// Edits the form with lineedit (view = width). fkeyexits end the form with their letter;
// extraexits join RETURN, ←, →, ESC, ↓ and ↑. colours holds the editing attribute of each item
// by the absolute value of its mode. ↑/← and ↓/→ move between items; RETURN moves on and ends
// the form after the last item or with SHIFT held; ESC puts every value back. Returns the code
// that ended the form. t.editor.formstart above 100 starts on item formstart - 100 (0-based) and
// holds the item the form was on afterwards.
int formedit(term& t, std::span<formitem> items, uint32_t fkeyexits, uint16_t extraexits,
             std::string_view colours);
// The same with lineedit_fixed and t.editor.formstart_fixed.
int formedit_fixed(term& t, std::span<formitem> items, uint32_t fkeyexits, uint16_t extraexits,
                   std::string_view colours);

}  // namespace kob
