// The code table from the JARL's public list of JCC/JCG codes: ALLJA.DAT rows, CODE.NDX keys and
// FHED.NDX keys (class, first character of the reading, call area).
#pragma once
#include <string>
#include <vector>

#include "stationfiles/hamwrite.h"

namespace kob::stationfiles {

struct codeplace {
  std::string code;     // as in the list, 2 to 6 digits
  std::string name;     // Shift-JIS place name as ALLJA.DAT holds it (with its prefecture)
  char area = 0;        // call-area digit
  char cls = 0;         // FHED class: '4' city, '5' ward, '6' county, '7' sub-prefecture, '8' prefecture
  std::string reading;  // first character of the reading (Shift-JIS), empty when not known
};

// The places of jcc-jcg.txt with the areas of call-areas.txt; empty when a file cannot be read.
std::vector<codeplace> codeplaces_read(const std::string& jccpath, const std::string& areapath);
// ALLJA.DAT, CODE.NDX and FHED.NDX of the places under dir.
bool codetable_write(const std::string& dir, const std::vector<codeplace>& places, int pernode = 0);
// The FHED.NDX key of a place.
std::string fhed_key(const codeplace& p);

}  // namespace kob::stationfiles
