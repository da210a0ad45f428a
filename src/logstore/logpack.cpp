// The log pack: copy, sync, keep the old log as the backup, one rename over the log.
#include "logstore/logpack.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "logstore/logline.h"
#include "platform/dospath.h"
#include "platform/fileio.h"

namespace kob {
namespace {

constexpr int csd_at = 146;  // the CSD character of a 202-byte record

// The old log under the backup name as well: a second link, or where the file system has no
// links a synced copy.
bool keep_backup(const std::string& log, const std::string& backup) {
  if (::link(log.c_str(), backup.c_str()) == 0) return true;
  filefd in = file_open(log, O_RDONLY);
  filefd out = file_open(backup, O_WRONLY | O_CREAT | O_EXCL);
  if (!in.ok() || !out.ok()) return false;
  char buf[65536];
  for (;;) {
    ssize_t r = read_full(in.get(), buf, sizeof buf);
    if (r < 0) return false;
    if (r == 0) break;
    if (!write_all(out.get(), {buf, static_cast<size_t>(r)})) return false;
  }
  return sync_file(out.get()) && out.close();
}

}  // namespace

std::string logpack_name(const std::string& logname, const char* ext) {
  size_t dir = logname.find_last_of("/\\");
  size_t dot = logname.rfind('.');
  std::string base = dot != std::string::npos && (dir == std::string::npos || dot > dir) ? logname.substr(0, dot)
                                                                                         : logname;
  return base + "." + ext;
}

packresult logpack(const logstore& ls, const cfgdata& cfg, const std::function<void(packstep)>& at) {
  packresult res;
  res.work = logpack_name(cfg.hlt, "$H$");
  res.backup = logpack_name(cfg.hlt, "old");
  std::string log = dos_resolve(ls.env, cfg.hlt);
  // The other two beside the log, whatever case its name was found in.
  std::string work = logpack_name(log, "$H$"), backup = logpack_name(log, "old");

  filefd in = file_open(log, O_RDONLY);
  if (!in.ok()) {
    res.status = packresult::noopen;
    return res;
  }
  filefd out = file_open(work, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW);
  if (!out.ok()) {
    res.status = packresult::nowork;
    return res;
  }
  char rec[logrec_bytes];
  for (int n = 1; n <= ls.logcount; ++n) {
    ssize_t got = read_full(in.get(), rec, sizeof rec);
    if (got < 0) {
      res.status = packresult::noopen;
      return res;
    }
    // Only whole records: a cut one at the end stays in the backup.
    if (got < logrec_bytes) break;
    if (rec[csd_at] == 'D') continue;
    if (!write_all(out.get(), {rec, sizeof rec})) {
      ::unlink(work.c_str());
      res.status = packresult::nowrite;
      return res;
    }
    ++res.kept;
  }
  in.close();
  if (at) at(packstep::written);
  if (!sync_file(out.get()) || !out.close()) {
    ::unlink(work.c_str());
    res.status = packresult::nowrite;
    return res;
  }
  if (at) at(packstep::synced);

  res.backup_deleted = ::unlink(backup.c_str()) == 0;
  if (at) at(packstep::backup_deleted);
  res.backup_made = keep_backup(log, backup);
  if (res.backup_made) sync_dir_of(backup);
  if (at) at(packstep::backup_made);
  if (::rename(work.c_str(), log.c_str()) != 0) {
    res.status = packresult::norename;
    return res;
  }
  sync_dir_of(log);
  if (at) at(packstep::renamed);
  return res;
}

}  // namespace kob
