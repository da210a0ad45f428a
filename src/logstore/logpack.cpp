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

// A file closed however the pack ends.
struct fd {
  int n = -1;
  explicit fd(int v) : n(v) {}
  ~fd() { close(); }
  fd(const fd&) = delete;
  fd& operator=(const fd&) = delete;
  bool close() {
    if (n < 0) return true;
    int r = ::close(n);
    n = -1;
    return r == 0;
  }
};

ssize_t readsome(int f, char* buf, size_t want) {
  size_t got = 0;
  while (got < want) {
    ssize_t r = ::read(f, buf + got, want - got);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return -1;
    if (r == 0) break;
    got += static_cast<size_t>(r);
  }
  return static_cast<ssize_t>(got);
}

bool writeall(int f, const char* p, size_t n) {
  while (n > 0) {
    ssize_t r = ::write(f, p, n);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    p += r;
    n -= static_cast<size_t>(r);
  }
  return true;
}

void syncdir(const std::string& path) {
  size_t slash = path.rfind('/');
  std::string dir = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  int d = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (d < 0) return;
  ::fsync(d);
  ::close(d);
}

// The old log under the backup name as well: a second link, or where the file system has no
// links a synced copy.
bool keep_backup(const std::string& log, const std::string& backup) {
  if (::link(log.c_str(), backup.c_str()) == 0) return true;
  fd in(::open(log.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  fd out(::open(backup.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
  if (in.n < 0 || out.n < 0) return false;
  char buf[65536];
  for (;;) {
    ssize_t r = readsome(in.n, buf, sizeof buf);
    if (r < 0) return false;
    if (r == 0) break;
    if (!writeall(out.n, buf, static_cast<size_t>(r))) return false;
  }
  return ::fsync(out.n) == 0 && out.close();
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

  fd in(file_open(log, O_RDONLY).release());
  if (in.n < 0) {
    res.status = packresult::noopen;
    return res;
  }
  fd out(file_open(work, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW).release());
  if (out.n < 0) {
    res.status = packresult::nowork;
    return res;
  }
  char rec[logrec_bytes];
  for (int n = 1; n <= ls.logcount; ++n) {
    ssize_t got = readsome(in.n, rec, sizeof rec);
    if (got < 0) {
      res.status = packresult::noopen;
      return res;
    }
    // Only whole records: a cut one at the end stays in the backup.
    if (got < logrec_bytes) break;
    if (rec[csd_at] == 'D') continue;
    if (!writeall(out.n, rec, sizeof rec)) {
      ::unlink(work.c_str());
      res.status = packresult::nowrite;
      return res;
    }
    ++res.kept;
  }
  in.close();
  if (at) at(packstep::written);
  if (::fsync(out.n) != 0 || !out.close()) {
    ::unlink(work.c_str());
    res.status = packresult::nowrite;
    return res;
  }
  if (at) at(packstep::synced);

  res.backup_deleted = ::unlink(backup.c_str()) == 0;
  if (at) at(packstep::backup_deleted);
  res.backup_made = keep_backup(log, backup);
  if (res.backup_made) syncdir(backup);
  if (at) at(packstep::backup_made);
  if (::rename(work.c_str(), log.c_str()) != 0) {
    res.status = packresult::norename;
    return res;
  }
  syncdir(log);
  if (at) at(packstep::renamed);
  return res;
}

}  // namespace kob
