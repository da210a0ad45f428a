// The configuration keys as one table: key, kind, range, fallback, initial value, member and meaning.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "cfg/cfgdata.h"

namespace kob {

enum class cfgkind : uint8_t {
  num,      // decimal integer; outside lo..hi the fallback
  count,    // the same, for a count that may pass 32767 (held in an int)
  hex,      // hexadecimal integer; outside lo..hi the fallback
  colour,   // colour number 1..7 (any other 7) stored as the plain attribute
  rcolour,  // the same as the reverse-video attribute
  word,     // the first word, cut to hi bytes
  line,     // the rest of the line with its blanks, cut to hi bytes
  digits,   // point string: position n takes the n-th character as a digit
  entry,    // a field (lo) of the defaults entry, cut or padded to hi bytes (0: MLN= in force)
  uz,       // text file of the next user list
  id,       // index file of the user list of the last UZ line
  emt,      // the next EMS list
  emc,      // colour of the next EMS list
  cnv,      // conversion table start or discard
  mlt,      // the list of valid multipliers
  prd,      // the contest period
  ctg,      // one more category of entry
};

struct cfgkey {
  char key[5];  // three characters and "="; "?" in the third place matches any byte
  cfgkind kind;
  int32_t lo, hi, fallback, initial;  // initial: the number, or the colour number
  const char* text;                   // initial of word and line keys
  int16_t& (*num)(cfgdata&);
  int& (*count)(cfgdata&);
  uint8_t& (*attr)(cfgdata&);
  std::string& (*str)(cfgdata&);
  std::array<int8_t, cfg_pointslots>& (*digits)(cfgdata&);
  const char* meaning;  // what the key sets, in a few English words (kob --help-keys)
};

std::span<const cfgkey> cfg_keys();
// The row of a key line's first four bytes; null when no key matches.
const cfgkey* cfg_findkey(std::string_view key4);

// Every key, two lines each: what its line takes (range, the value out of range, initial) and
// what it means. Initial texts are Shift-JIS.
std::string cfg_keyhelp();

// Console attribute of a colour number: 1 blue .. 7 white, any other number white.
uint8_t cfg_colour(int number, bool reverse);

// Initial colour numbers of U0C..U9C and of the EMC lists.
inline constexpr std::array<int16_t, cfg_lists> cfg_listcolours{7, 5, 4, 2, 2, 2, 2, 2, 2, 2};

}  // namespace kob
