// The log area: scrolled by each commit, filled from the log file at start-up and after changes.
#include "entry/logarea.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "logstore/logline.h"
#include "platform/dospath.h"
#include "term/conout.h"

namespace kob {
namespace {

constexpr const char* msg_seek = "ログシークエラー tyokuzendsp";
constexpr const char* msg_read = "ログ読込みエラー";
constexpr char dos_eof = 0x1A;

struct readfd {
  int fd;
  explicit readfd(const std::string& path) : fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
  ~readfd() {
    if (fd >= 0) ::close(fd);
  }
  readfd(const readfd&) = delete;
  readfd& operator=(const readfd&) = delete;
};

// One record as text mode reads a line of at most 201 characters: CR LF comes as "\n", the
// line ends after it, and a 0x1A byte ends the file. Empty when nothing could be read.
std::string record_line(const char* raw, ssize_t got) {
  std::string out;
  for (ssize_t i = 0; i < got && out.size() < static_cast<size_t>(logline_read); ++i) {
    char c = raw[i];
    if (c == dos_eof) break;
    if (c == '\r' && i + 1 < got && raw[i + 1] == '\n') continue;
    out += c;
    if (c == '\n') break;
  }
  return out;
}

void put_line(kobctx& k, int row, int n, std::string_view line) {
  putstr_at(k.m, 1, k.cfg.logtop - 1 + row, logshow(n, line), attr_white);
}

}  // namespace

void logarea_add(kobctx& k, int n, std::string_view line) {
  const cfgdata& c = k.cfg;
  if (c.exp < 1) return;
  // A short log stands from the top row down; once the area is full it moves up by one row.
  if (n >= 1 && n <= c.exp) {
    put_line(k, n - 1, n, line);
    return;
  }
  int top = c.logtop - 1, bottom = top + c.exp - 1;
  scroll_up(k.m, 0, top, screen_cols - 1, bottom, 0);
  put_line(k, c.exp - 1, n, line);
}

void logarea_rewrite(kobctx& k, int n, std::string_view line) {
  const cfgdata& c = k.cfg;
  int count = k.log.logcount;
  if (c.exp < 1 || n < 1 || n > count || n <= count - c.exp) return;
  // A short log stands from the top row; a full area ends with the last record on its bottom row.
  int row = count <= c.exp ? n - 1 : c.exp - 1 - (count - n);
  put_line(k, row, n, line);
}

void tyokuzendsp(kobctx& k) {
  const cfgdata& c = k.cfg;
  if (c.exp >= 1) fill_char(k.m, 0, c.logtop - 1, screen_cols - 1, c.logtop + c.exp - 2, ' ');
  readfd f(dos_resolve(k.m.env, c.hlt));
  struct stat st {};
  if (f.fd < 0 || ::fstat(f.fd, &st) != 0) {
    k.log.logcount = 0;
    return;
  }
  long long count = st.st_size / logrec_bytes;
  k.log.logcount = static_cast<uint16_t>(count);
  long long first = count - c.exp + 1;
  if (first < 1) first = 1;
  for (long long n = first; n <= count; ++n) {
    if (::lseek(f.fd, static_cast<off_t>((n - 1) * logrec_bytes), SEEK_SET) < 0) {
      ::close(f.fd);
      f.fd = -1;
      fatal(k, msg_seek);
    }
    char raw[logrec_bytes];
    ssize_t got;
    do {
      got = ::read(f.fd, raw, sizeof raw);
    } while (got < 0 && errno == EINTR);
    std::string line = got > 0 ? record_line(raw, got) : std::string();
    if (line.empty()) {
      ::close(f.fd);
      f.fd = -1;
      fatal(k, msg_read);
    }
    put_line(k, static_cast<int>(n - first), static_cast<int>(n), line);
  }
}

}  // namespace kob
