// The form editor.
#include "term/formedit.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "term/conout.h"
#include "term/keyin.h"
#include "term/sjtext.h"
#include "term/term.h"

namespace kob {
namespace {

// RETURN, ←, →, ESC, ↓ and ↑.
constexpr uint16_t form_exits = 0x3056;

int run(term& t, editsettings& set, int& start, bool fixed, std::span<formitem> all, uint32_t fkeyexits,
        uint16_t extraexits, std::string_view colours) {
  size_t n = 0;
  while (n < all.size() && all[n].width > 0 && all[n].value) ++n;
  std::span<formitem> items = all.first(n);
  if (items.empty()) return 0;

  int savecol = t.m.con.col(), saverow = t.m.con.row();
  bool saveshown = t.m.scr.cursor.shown;
  uint16_t saveexits = set.exitkeys;
  uint32_t savefkeys = set.fkeyexits;
  uint8_t saveafter = set.aftercolour;
  set.exitkeys = extraexits | form_exits;
  set.fkeyexits = fkeyexits;
  set.aftercolour = attr_cyan;

  std::vector<std::string> copies;
  for (formitem& it : items) {
    putstr_at(t.m, it.labelcol, it.row, it.label, attr_white);
    *it.value = padcopy(*it.value, it.width);
    putstr_at(t.m, it.valuecol, it.row, *it.value, set.aftercolour);
    copies.push_back(*it.value);
  }

  int last = static_cast<int>(n) - 1;
  int idx = start > 100 ? start - 100 : 0;
  int code = 0;
  for (;;) {
    idx = std::clamp(idx, 0, last);
    start = idx;
    formitem& it = items[idx];
    int m = std::abs(it.mode);
    // A mode past the end of the colours takes the last one, so no attribute is read past it.
    uint8_t colour = colours.empty() ? attr_white
                     : static_cast<uint8_t>(colours[std::min<size_t>(m, colours.size() - 1)]);
    cursor_set(t.m, it.valuecol, it.row);
    // The terminal's cursor stands in the field being edited; the line editor shapes it.
    cursor_show(t.m, true);
    code = fixed ? lineedit_fixed(t, it.mode, it.width, it.cursor, colour, *it.value)
                 : lineedit(t, it.mode, it.width, it.width, it.cursor, colour, *it.value);
    if (code == key::up || code == key::left) {
      --idx;
    } else if (code == key::down || code == key::right) {
      ++idx;
    } else if (code == key::ret) {
      if (idx == last || shiftstate(t, shiftbit::shift) != 0) break;
      ++idx;
    } else if (code == key::esc) {
      for (size_t i = 0; i < n; ++i) {
        *items[i].value = copies[i];
        putstr_at(t.m, items[i].valuecol, items[i].row, copies[i], set.aftercolour);
      }
      break;
    } else {
      break;
    }
  }

  cursor_show(t.m, saveshown);
  cursor_set(t.m, savecol, saverow);
  set.exitkeys = saveexits;
  set.fkeyexits = savefkeys;
  set.aftercolour = saveafter;
  return code;
}

}  // namespace

int formedit(term& t, std::span<formitem> items, uint32_t fkeyexits, uint16_t extraexits,
             std::string_view colours) {
  return run(t, t.editor.line, t.editor.formstart, false, items, fkeyexits, extraexits, colours);
}

int formedit_fixed(term& t, std::span<formitem> items, uint32_t fkeyexits, uint16_t extraexits,
                   std::string_view colours) {
  return run(t, t.editor.fixed, t.editor.formstart_fixed, true, items, fkeyexits, extraexits, colours);
}

}  // namespace kob
