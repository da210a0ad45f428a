// The log pack: the records not marked deleted copied to a work file that then replaces the log,
// the old log kept as the backup.
#pragma once
#include <functional>
#include <string>

#include "cfg/cfgdata.h"
#include "logstore/logstore.h"

namespace kob {

// The log file name with its extension replaced (KOB_LOG.TXT and "$H$" give KOB_LOG.$H$).
std::string logpack_name(const std::string& logname, const char* ext);

// Where a pack stands; a test stops the program at each.
enum class packstep { written, synced, backup_deleted, backup_made, renamed };

struct packresult {
  enum : int { done, noopen, nowork, nowrite, norename } status = done;
  std::string work, backup;  // the DOS names of the work file and the backup
  bool backup_deleted = false;  // an old backup was there and went
  bool backup_made = false;     // the log as it was is under the backup name
  int kept = 0;                 // records written to the packed log
};

// Packs the first logcount records. At every moment the log's name holds a whole log: the work
// file is synced before anything is renamed, the backup is a second name of the old log, and
// the packed log takes the log's name in one rename. On norename the log is untouched and the
// packed copy stays under the work name.
packresult logpack(const logstore& ls, const cfgdata& cfg, const std::function<void(packstep)>& at = nullptr);

}  // namespace kob
