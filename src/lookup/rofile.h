// An outside file opened for reading: never waits on a pipe or device, refuses what is not a
// plain file, reads at offsets.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/devices.h"

namespace kob {

class rofile {
 public:
  rofile() = default;
  rofile(rofile&& o) noexcept : fd_(o.fd_) { o.fd_ = -1; }
  rofile& operator=(rofile&& o) noexcept;
  rofile(const rofile&) = delete;
  rofile& operator=(const rofile&) = delete;
  ~rofile() { close(); }

  // The file a DOS name means (dos_resolve); closed when it cannot be opened or is no plain file.
  static rofile open(const environment& env, std::string_view dosname);
  // A host path as it stands.
  static rofile open_host(const std::string& path);

  explicit operator bool() const { return fd_ >= 0; }
  void close();
  // Up to n bytes at offset; the number read (fewer at the end of the file), -1 on a failure.
  long read_at(uint64_t offset, void* buf, size_t n) const;
  // Size and modification time (seconds) as the file system gives them now; -1 on a failure.
  int64_t size() const;
  int64_t mtime() const;

 private:
  int fd_ = -1;
};

// Reads a file forward through a buffer, for the readers that walk a whole file.
class seqreader {
 public:
  explicit seqreader(const rofile& f, uint64_t start = 0) : f_(f), pos_(start) {}
  uint64_t pos() const { return pos_; }
  void seek(uint64_t pos);
  // Up to n bytes; the number read, -1 on a failure.
  long read(void* out, size_t n);
  // The next byte, or -1 at the end (or a failure).
  int get();
  bool failed() const { return failed_; }

 private:
  bool fill();
  const rofile& f_;
  uint64_t pos_;        // file offset of the next byte handed out
  uint64_t bufstart_ = 0;
  size_t buflen_ = 0;
  bool failed_ = false;
  char buf_[65536];
};

}  // namespace kob
