// Writing KOB.CFG from the template, the contest's comments and its conversion table.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/devices.h"

namespace kob {

struct setuptemplate;
struct setupstream;

// Where the conversion table comes from: nothing, a contest's table in the definitions, or a
// configuration file (a DOS name) that holds "CNV=STRT". (On DOS the two were told apart by a "/"
// in front of the contest's name; here a path may begin with "/".)
struct cnvsource {
  enum class from { none, contest, file } kind = from::none;
  std::string name;
};

struct setupwritten {
  int status = 0;                    // 0 written; -1 KOB.CFG cannot be created; -2 a write failed
  std::vector<std::string> notices;  // what the operator must be shown, in order
};

// Writes KOB.CFG at cfgname (a DOS name) through a work file beside it that takes its name at the
// end, so a failed write leaves the previous KOB.CFG as it was.
setupwritten setup_write(const environment& env, const std::string& cfgname, const setuptemplate& tpl,
                         std::string_view comments, const cnvsource& table, const setupstream& defs);

}  // namespace kob
