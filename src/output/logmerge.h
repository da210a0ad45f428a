// The merged log of a multi-operator entry: this station's records and the other stations' as
// the link keeps them, in one work log of their own, in time order and numbered afresh.
#pragma once
#include <optional>
#include <string_view>

#include "cfg/cfgdata.h"
#include "logstore/logstore.h"
#include "output/logrecords.h"

namespace kob {

inline constexpr int merge_max = 65535;  // record numbers of the work log are 16-bit words
inline constexpr const char* msg_merge_size = "全局の交信が 65535 件を超えるため合成ログを作れません。";

// The records of every station together: the local log's and the other stations'.
int merge_count(const logstore& log);

struct mergedlog {
  explicit mergedlog(const environment& env) : log(env) {}
  logstore log;     // the dupetable of the merged records; the local log's own is never touched
  logrecords recs;  // their lines, with the station that logged each
};

// Builds the merged log from the local log (its records read into local, logged by station)
// and the other stations' records in log.peers. Records are ordered by the date and time they
// carry (ties by station name, then by the station's own number), so the tally's record order is
// time order and the earlier of two contacts is the one that counts. Null when done, else the
// message why it cannot be made.
const char* merge_build(mergedlog& m, const logstore& log, const logrecords& local, const cfgdata& cfg,
                        std::string_view station);

// The log of one output run: the local log, or the merged log of every station.
struct runlog {
  explicit runlog(logstore& local) : log(&local), recs(&localrecs) {}
  // The local log with its records read already.
  runlog(logstore& local, logrecords&& read) : localrecs(std::move(read)), log(&local), recs(&localrecs) {}
  runlog(const runlog&) = delete;
  logrecords localrecs;
  std::optional<mergedlog> merged;
  logstore* log;            // the local log, or the merged one
  const logrecords* recs;   // their records
};
// Reads the local log and, with merged_as (this station's name), builds the merged log over it;
// null when done, else the message why not.
const char* runlog_read(runlog& r, const cfgdata& cfg, std::optional<std::string_view> merged_as);

}  // namespace kob
