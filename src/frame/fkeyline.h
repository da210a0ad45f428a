// The function-key label line: five label sets, a second table for CW input mode, the SHIFT lines.
#pragma once
#include <string>
#include <string_view>

#include "frame/framectx.h"

namespace kob {

inline constexpr int fkey_sets = 5;
inline constexpr int fkey_markcol = 39;  // 0-based column of the two-character mark

struct fkeylabels {
  const char* normal;
  const char* shifted;
};

// The label line fkeyline would show now: the SHIFT line while SHIFT is held.
std::string fkey_current(const framectx& k, bool shift);
// Clears the key-line row and writes the label line of the current set in white.
void fkeyline(const framectx& k);
// Selects a label set (outside 0 to 4: set 0) and redraws.
void fkey_set(framectx& k, int set);
// Set 0 of the CW input-mode table, rebuilt from the CW memories by the keyer.
void fkey_cwline(framectx& k, std::string_view line);
// Redraws the line when the mark on screen is not that of the line SHIFT calls for.
void fkey_follow_shift(const framectx& k);

}  // namespace kob
