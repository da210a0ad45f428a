// Correction of logged contacts: the list of every record (F15), the simple correction of the last
// records (SHIFT+↑) and the record editor both use.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "entry/kobctx.h"

namespace kob {

// Run-long state of the correction screens.
struct corrstate {
  // 100 while the simple correction runs an edit (stepping allowed); 1 or -1 when the editor
  // was left with SHIFT+↓ or SHIFT+↑; 0 otherwise.
  int16_t step = 0;
  // The record the list's wait hook last put into the entry form; 0 for none. Kept from one use
  // of the list to the next.
  int lastshown = 0;
};

inline constexpr int corr_stepping = 100;

// The list line of record n from its 200-column line.
std::string corr_format(int n, std::string_view line, int mln);
// The list line of record n, read from the log file.
std::string corr_listline(kobctx& k, int n);
// Draws a record into the entry form with the correction status row.
void corr_show(kobctx& k, const logrec& r, int n);
// Reads record n and shows it.
void getdat_dsp(kobctx& k, int n);
// Edits record n; returns once it was saved, ESC ended the edit, or SHIFT+↓/↑ asked for another
// record (s.step).
void kobedit(kobctx& k, corrstate& s, int n);
// F15: the list of every record; RETURN edits the one under the bar.
void corr_select(kobctx& k, corrstate& s);
// SHIFT+↑: the last record opens at once; SHIFT+↑ and SHIFT+↓ step through the log.
void corr_quick(kobctx& k, corrstate& s);

}  // namespace kob
