// User lists and EMS lists: loaded at start-up, asked in order when the portable field is left.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "cfg/cfgdata.h"
#include "cfg/logrec.h"
#include "lookup/codetab.h"
#include "lookup/ems.h"
#include "lookup/useridx.h"
#include "platform/machine.h"

namespace kob {

inline constexpr int userhit_len = 82;  // call 6, name 12, code 6, QTH 28, the rest

struct userstate {
  std::array<std::unique_ptr<idxctl>, cfg_lists> user;  // user list n at n - 1
  std::array<std::unique_ptr<emsctl>, cfg_lists> ems;
  std::array<uint8_t, cfg_lists> ucolour{}, ecolour{};  // from the settings or the list's title
  std::string emsstatus;  // the last EMS status text, kept but not shown
  std::string userhit;    // the last lookup result
};

// The colour a title's first character "1" to "7" gives, or the colour of the settings.
uint8_t list_colour(std::string_view title, uint8_t setting);

// The user and EMS lists named in the settings, each with its loading line; returns the number of
// lists that could not be used.
int useremsinit(userstate& u, const cfgdata& c, machine& m);
// Looks the page's call up and fills its empty name, code and QTH; with show, writes the list's
// line on the user-list row. The found text from the name on, or an empty text.
std::string userlookup(userstate& u, codestate& code, ndxreader& x, const cfgdata& c, machine& m,
                       logrec& page, bool show);

}  // namespace kob
