// The city list: places of a call area by the first character of their reading, chosen from a
// scroll list, and the pick that copies the choice into the code and QTH fields.
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "cfg/cfgdata.h"
#include "cfg/logrec.h"
#include "lookup/codetab.h"
#include "lookup/ndx.h"
#include "term/term.h"

namespace kob {

inline constexpr int citysel_max = 100;  // list elements, separators included
inline constexpr int cityentry_len = 39; // code, place name, the rest

// What the city list needs of the screen that owns it.
struct cityui {
  std::function<void(int col, int row, int width, int height, std::string_view title)> open;
  std::function<void()> close;
  std::function<void()> idle;          // runs while the list waits for a key
  std::function<void(int page)> help;  // HELP in the list
  std::function<void(bool blank)> keyline;  // the blank label set, then the normal one again
};

// The record numbers of the places of a call area whose reading begins with the character (two
// bytes), class 4 to 8 in order, a 0 between classes; at most 100 elements, no separator last.
std::vector<int32_t> city_records(ndxreader& x, const environment& env, const std::string& fhed,
                                  std::string_view character, char area);
// Asks for the search character and offers the list; the chosen 39-byte entry (code 6, place name
// 28), or an empty text.
std::string citysel(codestate& s, ndxreader& x, const cfgdata& c, term& t, const cityui& ui,
                    char area);
// The station's call area, a marker over the code field at (col, row), the list, and the choice
// into the code and QTH fields.
void citypick(codestate& s, ndxreader& x, const cfgdata& c, term& t, const cityui& ui,
              logrec& page, int col, int row);

}  // namespace kob
