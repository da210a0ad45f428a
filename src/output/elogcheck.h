// The check of an electronic log before it is sent: the rules the JARL's receiving program
// applies to the summary sheet and the log sheet, one finding a line with what to change.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cfg/rules.h"

namespace kob {

// What the contest's definition tells about the entry; each rule is off while its part is empty.
struct elogrules {
  std::vector<std::string> codes;  // the category codes the contest knows
  struct powerlimit {
    std::string code;
    int watts;
  };
  std::vector<powerlimit> limits;  // the highest power of a category (Field Day's)
  // The contest period in JST, "YYYY-MM-DD HH:MM" from and to (inclusive).
  std::optional<std::pair<std::string, std::string>> period;
  // The valid exchanges: a contact whose received number they refuse is listed; it must claim
  // no points and no multiplier.
  std::optional<exchrules> exch;
};

struct elogfinding {
  int line = 0;      // the file's line (from 1); 0: the file as a whole
  std::string text;  // Shift-JIS: what is wrong and what to change
  bool note = false;  // told only: the file can be sent with it
};

// The findings over the file's bytes (Shift-JIS, CR LF or LF); none when it can be sent.
std::vector<elogfinding> elog_check(std::string_view file, const elogrules& rules);
// One finding as the check prints it: "12行目: ..." or the text alone for the whole file.
std::string elog_finding_text(const elogfinding& f);
// The last line of the check: that the file can be sent, or how many findings are to be mended.
std::string elog_verdict(size_t findings);
// The findings that stop the file being sent (the notes left out).
size_t elog_faults(const std::vector<elogfinding>& found);

}  // namespace kob
