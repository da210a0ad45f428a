// Outside files: opened without waiting, only plain files; whole writes, syncs and cut-backs.
#include "platform/fileio.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>

namespace kob {

filefd& filefd::operator=(filefd&& o) noexcept {
  if (this != &o) {
    close();
    fd_ = o.fd_;
    why_ = o.why_;
    o.fd_ = -1;
  }
  return *this;
}

bool filefd::close() {
  if (fd_ < 0) return true;
  int r = ::close(fd_);
  fd_ = -1;
  return r == 0;
}

int filefd::release() {
  int fd = fd_;
  fd_ = -1;
  return fd;
}

filefd file_open(const std::string& path, int flags, mode_t mode) {
  int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
  if (fd < 0) {
    // ENXIO: a FIFO opened for writing that no one reads.
    openerr why = errno == ENOENT ? openerr::missing
                  : errno == ENXIO || errno == EISDIR ? openerr::notplain
                                                      : openerr::refused;
    return filefd(-1, why);
  }
  filefd f(fd);
  struct stat st {};
  if (::fstat(fd, &st) != 0) return filefd(-1, openerr::refused);
  if (!S_ISREG(st.st_mode)) return filefd(-1, openerr::notplain);
  int fl = ::fcntl(fd, F_GETFL);
  if (fl < 0 || ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK) != 0) return filefd(-1, openerr::refused);
  return f;
}

bool exists_unplain(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
}

filefd device_open(const std::string& path) {
  int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return filefd(-1, errno == ENOENT ? openerr::missing : openerr::refused);
  filefd f(fd);
  int fl = ::fcntl(fd, F_GETFL);
  if (fl < 0 || ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK) != 0) return filefd(-1, openerr::refused);
  return f;
}

cfile file_fopen(const std::string& path, const char* mode) {
  std::string_view m(mode);
  bool plus = m.find('+') != std::string_view::npos;
  int flags = 0;
  switch (m.empty() ? 'r' : m[0]) {
    case 'w': flags = (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC; break;
    case 'a': flags = (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND; break;
    default: flags = plus ? O_RDWR : O_RDONLY; break;
  }
  filefd f = file_open(path, flags);
  if (!f.ok()) return nullptr;
  FILE* fp = ::fdopen(f.get(), mode);
  if (!fp) return nullptr;
  f.release();
  return cfile(fp);
}

off_t file_size(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return -1;
  return st.st_size;
}

ssize_t read_full(int fd, char* buf, size_t n, off_t at) {
  size_t got = 0;
  while (got < n) {
    ssize_t r = at >= 0 ? ::pread(fd, buf + got, n - got, at + static_cast<off_t>(got))
                        : ::read(fd, buf + got, n - got);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return -1;
    if (r == 0) break;
    got += static_cast<size_t>(r);
  }
  return static_cast<ssize_t>(got);
}

std::optional<std::string> file_read(const std::string& path, size_t max) {
  filefd f = file_open(path, O_RDONLY);
  if (!f.ok()) return std::nullopt;
  off_t size = file_size(f.get());
  if (size < 0 || static_cast<uint64_t>(size) > max) return std::nullopt;
  std::string s(static_cast<size_t>(size), '\0');
  ssize_t got = read_full(f.get(), s.data(), s.size());
  if (got < 0) return std::nullopt;
  s.resize(static_cast<size_t>(got));
  return s;
}

bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t r = ::write(fd, bytes.data(), bytes.size());
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(r));
  }
  return true;
}

bool sync_file(int fd) { return ::fsync(fd) == 0; }

bool sync_dir_of(const std::string& path) {
  size_t slash = path.rfind('/');
  std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  filefd d(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  return d.ok() && sync_file(d.get());
}

std::optional<fsroom> file_room(const std::string& path) {
  struct statvfs v {};
  if (::statvfs(path.c_str(), &v) != 0) return std::nullopt;
  return fsroom{static_cast<uint64_t>(v.f_bavail) * v.f_frsize, static_cast<uint64_t>(v.f_fsid)};
}

void file_limit_as_error() { ::signal(SIGXFSZ, SIG_IGN); }

bool cut_back(int fd, off_t size) { return ::ftruncate(fd, size) == 0 && sync_file(fd); }

}  // namespace kob
