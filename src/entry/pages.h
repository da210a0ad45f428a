// The entry pages: fresh copies of the defaults, the page on screen, undo stack and call history.
#pragma once
#include <string_view>

#include "entry/kobctx.h"

namespace kob {

inline constexpr uint8_t attr_reverse_white = 0xE5;
inline constexpr uint8_t attr_yellow = 0xC1;

// The page becomes a copy of the defaults entry (memo and current field included) with the
// serial number of its sent number.
void page_new(kobctx& k, int page);
// Redraws the entry status row and the current page; blanks the RST tones outside CW.
void page_show(kobctx& k);
// The status row's title, or in its place the words of the marks the page carries: "重複" and
// the new-multiplier word of NMW=.
void marks_draw(kobctx& k);
// Blanks the worked-before area, the HAMLOG area and the user-list row; attributes stay.
void lookup_clear(kobctx& k);
// The page's call is not blank: the oldest undo entry goes and a copy of the page comes last.
void undo_push(kobctx& k, int page);
// A call not yet in the history goes first; the sixteenth is lost.
void history_add(kobctx& k, std::string_view call);
// The CSD field: "D" without a call, "S" without a received number where one counts, else "C".
void csd_auto(kobctx& k, logrec& r);
// The Undo/history list: an undo entry replaces the page, a history line gives the call.
void undo_select(kobctx& k, int page);

// The letter of page 0..11 on the status row and the memo form: the settings' own or Ａ to Ｌ.
std::string_view page_letter(const kobctx& k, int page);
// A field is blank: nothing but blanks (or nothing) in it.
bool field_blank(std::string_view text);

}  // namespace kob
