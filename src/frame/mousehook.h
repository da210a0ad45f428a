// Mouse clicks into key codes: the entry screen, the memo form and an open choice prompt.
#pragma once
#include "frame/framectx.h"

namespace kob {

// Mouse targets the screens set in term::mouse.target.
inline constexpr int mouse_target_entry = 100;  // + the field being edited
inline constexpr int mouse_target_memo = 200;

// Codes of a left click on the entry screen; the found field, page or memo row is in
// term::mouse.index.
inline constexpr int mouse_code_field = -1;  // a field without a code of its own
inline constexpr int mouse_code_page = -2;   // a page letter (page 0..11)
inline constexpr int mouse_code_memo = -3;   // a memo row (0 the page memo, 1 the common memo)

// The edit hook: the idle service, then a click (MSP= not 0) turned into a key code; 0 when none.
int mouse_hook(const framectx& k);
// The click part alone: a button that went down since the last call.
int mouse_click(const framectx& k);
// The tracking callback while the pointer is dragged: the idle service, then MWA= frames.
void mouse_tracking(const framectx& k);

}  // namespace kob
