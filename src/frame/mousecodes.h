// The codes a mouse click gives the logger's screens, and what it leaves in term::mouse.index:
// the mouse hook makes them, the entry form, the memo form, F18 and the correction mode read them.
#pragma once

namespace kob {

// Mouse targets the screens set in term::mouse.target.
inline constexpr int mouse_target_entry = 100;  // + the field being edited
inline constexpr int mouse_target_memo = 200;

// Codes of a left click on the entry screen; the found field, page or memo row is in
// term::mouse.index.
inline constexpr int mouse_code_field = -1;  // a field without a code of its own
inline constexpr int mouse_code_page = -2;   // a page letter (page 0..11)
inline constexpr int mouse_code_memo = -3;   // a memo row (0 the page memo, 1 the common memo)
// Fields whose click is a command of its own, as their function keys are (a second click may step
// the field's value): -100 less the field's number.
inline constexpr int mouse_code_hisrst = -107;  // RST sent
inline constexpr int mouse_code_myrst = -109;   // RST received
inline constexpr int mouse_code_freq = -111;    // frequency
inline constexpr int mouse_code_mode = -112;    // mode
inline constexpr int mouse_code_code = -113;    // code: the city picker
inline constexpr int mouse_code_grid = -114;    // grid locator
inline constexpr int mouse_code_qsl = -117;     // QSL

// A click on the title row, columns 1 to 3: the 430 MHz mode step.
inline constexpr int code_mode430 = 122;

// term::mouse.index after a click on the status row's "ＰＧ" (HOME, the memo form) and on the
// title row's date or time (F18, the shell's command); -1 after the key itself.
inline constexpr int mouse_index_page_memo = 190;
inline constexpr int mouse_index_common_memo = 191;
inline constexpr int mouse_index_date = 193;
inline constexpr int mouse_index_time = 194;

}  // namespace kob
