// The spool file: appended and synced per record, rewritten whole (new file, sync, rename) when
// acknowledged records leave its front.
#include "net/spool.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>

#include "platform/fileio.h"

namespace kob {
namespace {

constexpr size_t spool_max = 64u << 20;  // far beyond 65535 records of 230 bytes

}  // namespace

bool netspool::load() {
  struct stat st {};
  if (::stat(path_.c_str(), &st) != 0) return true;  // nothing waiting
  std::optional<std::string> bytes = file_read(path_, spool_max);
  if (!bytes) return false;
  netfile f = net_fileparse(*bytes);
  bad_ = f.bad;
  for (netline& r : f.lines) q_.push_back({std::move(r), 0, false});
  return true;
}

bool netspool::add(const netline& r) {
  q_.push_back({r, 0, false});
  filefd f = file_open(path_, O_WRONLY | O_CREAT | O_APPEND, 0644);
  if (!f.ok()) return false;
  off_t before = file_size(f.get());
  if (!write_all(f.get(), net_fileline(r)) || !sync_file(f.get())) {
    if (before >= 0) cut_back(f.get(), before);
    return false;
  }
  return f.close();
}

bool netspool::ack(int mid) {
  bool front = false;
  for (entry& e : q_)
    if (e.mid == mid && mid != 0) e.acked = true;
  while (!q_.empty() && q_.front().acked) {
    q_.pop_front();
    front = true;
  }
  return !front || rewrite();
}

bool netspool::rewrite() {
  std::string bytes;
  for (const entry& e : q_) bytes += net_fileline(e.rec);
  std::string tmp = path_ + ".new";
  {
    filefd f = file_open(tmp, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (!f.ok()) return false;
    if (!write_all(f.get(), bytes) || !sync_file(f.get()) || !f.close()) {
      std::remove(tmp.c_str());
      return false;
    }
  }
  return std::rename(tmp.c_str(), path_.c_str()) == 0;
}

}  // namespace kob
