// How many terminal columns a character of a screen cell takes (East Asian Width).
#pragma once
#include <cstdint>

namespace kob {

enum class eaw : uint8_t { narrow, wide, ambiguous };

struct widthrange {
  char32_t first;
  char32_t last;
  eaw kind;
};

// Sorted, non-overlapping; only the blocks of characters a cell can show are listed.
extern const widthrange cellwidth_ranges[];
extern const int cellwidth_count;

eaw eaw_class(char32_t u);
// Columns the terminal gives u: 2 for wide, `ambiguous` (1 or 2, as measured) for ambiguous.
int term_columns(char32_t u, int ambiguous);

}  // namespace kob
