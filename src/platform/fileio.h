// Outside files (the configuration, the log, help, fonts, lists): every open goes through here,
// so a name that means a FIFO, a device or a directory never holds the program in open() and is
// refused like a missing file; writes go all the way or report that they did not.
#pragma once
#include <sys/types.h>

#include <cstdint>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kob {

// Why an open failed.
enum class openerr { none, missing, notplain, refused };

// A file descriptor that is closed when it goes.
class filefd {
 public:
  filefd() = default;
  explicit filefd(int fd, openerr why = openerr::none) : fd_(fd), why_(why) {}
  filefd(filefd&& o) noexcept : fd_(o.fd_), why_(o.why_) { o.fd_ = -1; }
  filefd& operator=(filefd&& o) noexcept;
  filefd(const filefd&) = delete;
  filefd& operator=(const filefd&) = delete;
  ~filefd() { close(); }

  bool ok() const { return fd_ >= 0; }
  int get() const { return fd_; }
  openerr error() const { return why_; }
  // False when the close reports that written data did not reach the file.
  bool close();
  // Hands the descriptor over; this holds none afterwards.
  int release();

 private:
  int fd_ = -1;
  openerr why_ = openerr::none;
};

// Opens path with the open(2) flags given (O_RDONLY, O_RDWR | O_CREAT | O_APPEND, ...): without
// waiting (O_NONBLOCK, cleared again once open, so reads and writes of a plain file behave as
// always), without becoming the controlling terminal, closed on exec; anything but a plain file
// is closed again and refused (openerr::notplain).
filefd file_open(const std::string& path, int flags, mode_t mode = 0666);

// True when path names something that exists and is not a plain file (a device, a FIFO, a
// directory); a symbolic link counts as what it points to.
bool exists_unplain(const std::string& path);
// Such an output target, a device or a FIFO that someone reads, opened for writing where it is:
// never created nor replaced, and without waiting for a reader (a FIFO no one reads and a
// directory are refused).
filefd device_open(const std::string& path);

struct fileclose {
  void operator()(FILE* f) const { std::fclose(f); }
};
using cfile = std::unique_ptr<FILE, fileclose>;
// The same as a C stream; mode as for fopen ("rb", "ab", "r+b", "wb"). Null when refused.
cfile file_fopen(const std::string& path, const char* mode);

// The size of an open file, or -1.
off_t file_size(int fd);
// Reads up to n bytes at the current position (at offset at, when at >= 0); fewer only at the
// end of the file; -1 on a read error.
ssize_t read_full(int fd, char* buf, size_t n, off_t at = -1);
// The whole of a plain file when it holds at most max bytes; nullopt when it cannot be opened or
// read, or is larger.
std::optional<std::string> file_read(const std::string& path, size_t max);
// Writes every byte (a short write is continued); false when the file took fewer.
bool write_all(int fd, std::string_view bytes);
// Syncs the file's data to the disk; false on failure.
bool sync_file(int fd);
// Syncs the directory that holds path, so a rename or a new name there reaches the disk; false
// when the directory cannot be opened or synced.
bool sync_dir_of(const std::string& path);
// The room left on the file system that holds path: the bytes an ordinary writer may still put
// there, and the file system's id (two paths with one id share the room).
struct fsroom {
  uint64_t free = 0;
  uint64_t fsid = 0;
};
std::optional<fsroom> file_room(const std::string& path);
// A write past the file-size limit (RLIMIT_FSIZE, "ulimit -f") then fails with EFBIG, as on a
// full disk, instead of SIGXFSZ ending the program inside a record. Once, first thing in main;
// a child program started later gets the signal's default back.
void file_limit_as_error();
// After a write cut short (a full disk): cuts the file back to size and syncs, so it holds only
// what was there before. False when that failed too.
bool cut_back(int fd, off_t size);

}  // namespace kob
