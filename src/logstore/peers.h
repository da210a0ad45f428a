// The records of the other stations of a multi-operator entry, kept beside the local log: each
// with its dupetable entry, so the worked-before list and the new-multiplier test see them too.
#pragma once
#include <string>
#include <string_view>

#include "cfg/cfgdata.h"
#include "logstore/logstore.h"

namespace kob {

// What a record from another station did to the table.
enum class peerput { added, changed, same, removed, none, refused };

// The stations of one entry a logger takes records from: a fake station inventing names past it
// cannot fill the memory.
inline constexpr int peer_stations_max = 64;

// Record recno of station, its 200 columns (line), into the table; an empty line removes it
// (the station packed its log, and its numbers past the end are gone). A new record numbered
// outside 1 .. LSZ= (no station's log holds more), or of a new station past peer_stations_max,
// is refused and counted in peerrefused.
peerput peer_put(logstore& ls, const cfgdata& cfg, std::string_view station, int recno,
                 std::string_view line);
// The stations heard: those with at least one record in the table.
int peer_stations(const logstore& ls);

}  // namespace kob
