// Outside files for reading: opened without waiting, plain files only, read at offsets.
#include "lookup/rofile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/dospath.h"
#include "platform/fileio.h"

namespace kob {

rofile& rofile::operator=(rofile&& o) noexcept {
  if (this != &o) {
    close();
    fd_ = o.fd_;
    o.fd_ = -1;
  }
  return *this;
}

rofile rofile::open(const environment& env, std::string_view dosname) {
  return open_host(dos_resolve(env, dosname));
}

rofile rofile::open_host(const std::string& path) {
  rofile f;
  // A FIFO or device named here would hold the open or feed bytes for ever: file_open refuses it.
  filefd fd = file_open(path, O_RDONLY);
  if (fd.ok()) f.fd_ = fd.release();
  return f;
}

void rofile::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

long rofile::read_at(uint64_t offset, void* buf, size_t n) const {
  if (fd_ < 0 || offset > static_cast<uint64_t>(INT64_MAX)) return -1;
  size_t got = 0;
  while (got < n) {
    ssize_t r = ::pread(fd_, static_cast<char*>(buf) + got, n - got,
                        static_cast<off_t>(offset + got));
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return -1;
    if (r == 0) break;
    got += static_cast<size_t>(r);
  }
  return static_cast<long>(got);
}

int64_t rofile::size() const {
  struct stat st;
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) return -1;
  return st.st_size;
}

int64_t rofile::mtime() const {
  struct stat st;
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) return -1;
  return st.st_mtime;
}

void seqreader::seek(uint64_t pos) { pos_ = pos; }

bool seqreader::fill() {
  long r = f_.read_at(pos_, buf_, sizeof buf_);
  if (r < 0) failed_ = true;
  bufstart_ = pos_;
  buflen_ = r > 0 ? static_cast<size_t>(r) : 0;
  return buflen_ > 0;
}

int seqreader::get() {
  if (pos_ < bufstart_ || pos_ >= bufstart_ + buflen_) {
    if (!fill()) return -1;
  }
  return static_cast<uint8_t>(buf_[pos_++ - bufstart_]);
}

long seqreader::read(void* out, size_t n) {
  size_t got = 0;
  char* o = static_cast<char*>(out);
  while (got < n) {
    if (pos_ < bufstart_ || pos_ >= bufstart_ + buflen_) {
      if (!fill()) break;
    }
    size_t avail = bufstart_ + buflen_ - pos_;
    size_t take = avail < n - got ? avail : n - got;
    std::memcpy(o + got, buf_ + (pos_ - bufstart_), take);
    pos_ += take;
    got += take;
  }
  return failed_ && got == 0 ? -1 : static_cast<long>(got);
}

}  // namespace kob
