// Output files through a work file beside them.
#include "output/outfile.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>

#include "platform/dospath.h"
#include "platform/fileio.h"

namespace kob {
namespace {

constexpr size_t send_bytes = 1 << 16;

// The work name: the extension becomes "$J$" (or is added), as the pack's work files are named.
std::string workname(const std::string& path) {
  size_t slash = path.rfind('/');
  size_t dot = path.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + ".$J$";
  return path.substr(0, dot) + ".$J$";
}

}  // namespace

bool outfile::create(const environment& env, std::string_view dosname) {
  discard();
  path_ = dos_resolve(env, dosname);
  // A device or FIFO named as the output takes the text itself: a file renamed over it would
  // put a plain file in its place.
  inplace_ = exists_unplain(path_);
  work_ = inplace_ ? std::string() : workname(path_);
  fd_ = (inplace_ ? device_open(path_) : file_open(work_, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW)).release();
  held_.clear();
  marks_.clear();
  sent_ = 0;
  failed_ = nullptr;
  return fd_ >= 0;
}

void outfile::write(std::string_view text, const char* message) {
  // A long text goes out in pieces as it is converted, never held whole a second time: its mark
  // stands open (past any piece) until its last byte is held.
  marks_.push_back({SIZE_MAX, message});
  for (size_t at = 0; at < text.size();) {
    size_t nl = std::min(text.find('\n', at), text.size());
    held_.append(text, at, nl - at);
    if (nl < text.size()) held_ += "\r\n";
    at = nl + 1;
    if (held_.size() >= send_bytes && !send()) return;
  }
  marks_.back().end = sent_ + held_.size();
}

bool outfile::send() {
  if (failed_) return false;
  std::string_view rest = held_;
  while (!rest.empty()) {
    ssize_t r = ::write(fd_, rest.data(), rest.size());
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    rest.remove_prefix(static_cast<size_t>(r));
    sent_ += static_cast<size_t>(r);
  }
  if (!rest.empty()) {
    failed_ = marks_.empty() ? "" : marks_.back().message;
    for (const mark& m : marks_)
      if (m.end > sent_) {
        failed_ = m.message;
        break;
      }
    return false;
  }
  held_.clear();
  std::erase_if(marks_, [this](const mark& m) { return m.end <= sent_; });
  return true;
}

const char* outfile::close() {
  if (fd_ < 0) return failed_;
  const char* last = marks_.empty() ? "" : marks_.back().message;
  bool ok = send();
  // A device has no data of its own to sync.
  if (ok && ((!inplace_ && !sync_file(fd_)) || ::close(fd_) != 0)) {
    failed_ = last;
    ok = false;
    fd_ = -1;
  }
  if (ok) {
    fd_ = -1;
    if (!inplace_ && std::rename(work_.c_str(), path_.c_str()) != 0) {
      failed_ = last;
      ok = false;
    }
  }
  if (!ok) discard();
  return failed_;
}

void outfile::discard() {
  if (fd_ >= 0) ::close(fd_);
  if (!work_.empty() && (fd_ >= 0 || failed_)) ::unlink(work_.c_str());
  fd_ = -1;
}

}  // namespace kob
