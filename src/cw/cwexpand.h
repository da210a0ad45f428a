// Macro expansion of the CW memories: the QSO's values, defined strings, hexadecimal bytes, escapes.
#pragma once
#include <array>
#include <string>
#include <string_view>

#include "cfg/cfgdata.h"
#include "cfg/logrec.h"

namespace kob {

// The defined strings R0V= to R0Z= that !V to !Z insert.
using cwdefined = std::array<std::string, 5>;
cwdefined cw_defined(const cfgdata& cfg);

// The bytes a text sends: with a line, "!" macros insert the QSO's values (the serial number is
// logcount + 1); without one "!" is an ordinary character.
std::string cw_expand(const cwdefined& defined, const logrec* line, int logcount, std::string_view text);

// The part of a memory that is sent: trailing blanks dropped, and only what follows the first "|".
std::string_view cw_memtext(std::string_view memory);

// Digits as the cut numbers of CW: 0 T, 1 A, 2 U, 3 V, 7 B, 8 D, 9 N.
std::string cutnum(std::string_view text);

}  // namespace kob
