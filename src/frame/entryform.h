// Where the entry screen's parts stand, written once for all that draw them or find them under a
// click: the twenty fields (the form, the mouse hook, the multiplier mark), the status row, and
// the page letters of the memo form.
#pragma once

#include "frame/mousecodes.h"

namespace kob {

// Width or class taken from the settings instead of the table.
inline constexpr int field_mln = -100;  // stored width MLN=
inline constexpr int field_cno = -100;  // character class CNO=
inline constexpr int field_commit = -1; // RETURN in the CSD field commits

// One row of the form: column and form row counted from 1 (row 2 is screen row NOP+2, row 4
// is NOP+4), shown and stored width, character class, the fields ↓, RETURN and ↑ lead to,
// whether typing past the last position leaves the field, and the code a click on it gives.
struct entryfield {
  int col, row, shown, stored, cls;
  int down, ret, up;
  bool autoleave;
  int click;
};
inline constexpr int entry_fields = 20;  // fields 0..19 are on the form; 20 (remarks 2) is not
extern const entryfield entry_form[entry_fields];

// The entry status row (screen row NOP=): columns from 0, drawn by the entry screen and the
// correction mode and found by the mouse hook.
inline constexpr int status_no_col = 2;
inline constexpr int status_count_col = 5;
// The title row (screen row TTP=), columns from 0: each item has a place of its own, whatever
// links the run has, so no link's state writes over another item: the clock and the contest
// period (frame/idle.h); the program's name, or in its place the DX cluster link's state; the
// radio's frequency and mode, or without a radio the score of the current page's band; the
// network link's state at the right end.
inline constexpr int title_name_col = 26;
inline constexpr int title_cluster_col = 23;
inline constexpr int title_cluster_width = 12;
inline constexpr int title_band_col = 35;
inline constexpr int title_band_width = 20;
inline constexpr int title_net_col = 65;
inline constexpr int title_net_width = 15;
inline constexpr int status_score_col = 11;      // the live score: points x multipliers = score
inline constexpr int status_score_width = 14;
inline constexpr int status_title_col = 26;
inline constexpr int status_letters_col = 48;    // the twelve page letters, two columns each
inline constexpr int status_letters_width = 24;
inline constexpr int status_pg_col = 72;         // "ＰＧ": the page memo, then the common memo
inline constexpr int status_pg_width = 4;
inline constexpr int status_help_col = 78;       // "Ｈ": help
// The memo form's page letters on its title row, from this column (from 0).
inline constexpr int memo_letters_col = 6;
// The page letters when the settings name none of their own.
inline constexpr const char* page_letters = "ＡＢＣＤＥＦＧＨＩＪＫＬ";

}  // namespace kob
