// F19: the JARL log sheets, the check lists and the electronic log, to the printer or to files.
#pragma once
#include "cfg/cfgdata.h"
#include "logstore/logstore.h"
#include "output/outlink.h"
#include "output/outstate.h"
#include "term/term.h"
#include "term/wayout.h"

namespace kob {

inline constexpr const char* msg_jarl_open = "JARL ログオープンエラー (logmake)";

void logmake(const cfgdata& cfg, logstore& log, term& t, outstate& st, const outlink& link, wayout& way);

}  // namespace kob
