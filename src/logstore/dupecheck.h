// The dupetable entries, the worked-before list with its dupe mark, and the new-multiplier mark.
#pragma once
#include <string_view>

#include "cfg/logrec.h"

namespace kob {

struct kobctx;

inline constexpr const char* msg_capacity =
    "ログサイズが [KOB.CFG] の指定値 [LSZ=] を超過しました。\n[LSZ=] の値を増やして下さい。 (MAX = 4000)";

// Entry n - 1 from record n's line; a record number above LSZ= stops the program.
void dupeset(kobctx& k, int n, std::string_view line);

// The band byte of a record line: band code, with the CW flag when CWF= is 1 and the mode is CW.
unsigned char dupe_bandbyte(int cwf, std::string_view line);

// Lists the earlier contacts with the call of line (the current entry's record line) in the
// worked-before area, a dupe on the same band blinking.
void logfind(kobctx& k, std::string_view line);

// The field that would carry a new multiplier: the call sign (MMD= 7, 8, 9) or the received number.
enum class multform { call, rcvd };
// Marks the field of the entry page in MAN= when its multiplier is not yet logged on its band.
void newmult_check(kobctx& k, const logrec& page, multform form);

}  // namespace kob
