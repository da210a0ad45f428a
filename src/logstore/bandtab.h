// Band codes from the frequency text, band names, mode classes and the field steps bound to keys.
#pragma once
#include <string_view>

#include "cfg/logrec.h"

namespace kob {

inline constexpr int band_count = 17;        // codes 0 (not recognised) to 16
inline constexpr int band_tableend = 17;     // an index only: the short-name table has one more row
inline constexpr unsigned char band_cwflag = 0x80;  // top bit of the dupetable band byte

// Band code 1..16 from the first three characters of a frequency text; 0 when it names no band.
int bandcode(std::string_view freq);
// Half-width name ("1.9", "144", "ｿﾉﾀ" for 0); the CW flag is ignored; unknown codes give "ｿﾉﾀ".
std::string_view bandname(int code);
// Full-width name of the log-sheet headings ("１．９", "その他" for 0 and unknown codes).
std::string_view bandname_wide(int code);

// CW for scoring: the mode begins with "C".
bool mode_iscw(std::string_view mode);
// CW for the CW/phone dupe distinction: the mode begins with "CW".
bool mode_iscw_dupe(std::string_view mode);
// "MIX " without the CW/phone distinction, else "CW  " for a band byte with the CW flag, or "FONE".
std::string_view modeclass_name(int cwf, unsigned char bandbyte);

// The key steps of the entry form and the correction editor.
void freq_next(logrec& r);
void mode_next(logrec& r);
void mode430_next(logrec& r);
void qsl_next(logrec& r);

// The area digit of a station ('0'..'9'), or 0 when none can be found.
char call_area(std::string_view call, std::string_view portable);

}  // namespace kob
