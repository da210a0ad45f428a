// F19: the JARL log sheets, the check lists and the electronic log, to the printer or to files.
#pragma once
#include <optional>
#include <string>
#include <vector>
#include <string_view>

#include "cfg/cfgdata.h"
#include "logstore/logstore.h"
#include "output/outlink.h"
#include "output/outstate.h"
#include "term/term.h"
#include "term/wayout.h"

namespace kob {

inline constexpr const char* msg_jarl_open = "JARL ログオープンエラー (logmake)";

// Everything after the prompts: the tally, the check lists when asked for, and the log to the
// destination in st, the work read first and the files written last. With merged_as, the log is
// the merged log of every station (this one under that name and the others' records in
// log.peers); the local log and its dupetable stay as they are.
// Gives the number of records the output was made from (all stations' in the merged log).
int logmake_write(const cfgdata& cfg, logstore& log, term& t, outstate& st, wayout& way, bool lists,
                  std::optional<std::string_view> merged_as = std::nullopt);
void logmake(const cfgdata& cfg, logstore& log, term& t, outstate& st, const outlink& link, wayout& way);
// What was written where: a window naming each file made from the log's records, held until a
// key (or a minute).
void written_show(term& t, const std::vector<std::string>& paths, int records);

}  // namespace kob
