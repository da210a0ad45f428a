// The demo station's lookup files: a small HAMLOG database of stations the operator is likely to
// type, the code table from the real code list, and a user list.
#pragma once
#include <string>
#include <vector>

#include "stationfiles/hamwrite.h"
#include "stationfiles/listwrite.h"

namespace kob::stationfiles {

// The QSOs of the demo database, n of them (a few hundred for the demo, more for benchmarks).
std::vector<hamqso> demo_qsos(int n);
// The stations of the demo user list.
std::vector<liststation> demo_userlist();
// Writes every file into dir; codedir holds jcc-jcg.txt and call-areas.txt. False on a failure.
bool demo_write(const std::string& dir, const std::string& codedir);

}  // namespace kob::stationfiles
