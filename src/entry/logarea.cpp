// The log area: scrolled by each commit, filled from the log file at start-up and after changes.
#include "entry/logarea.h"

#include <fcntl.h>

#include <string>

#include "logstore/logline.h"
#include "platform/dospath.h"
#include "platform/fileio.h"
#include "term/conout.h"

namespace kob {
namespace {

constexpr const char* msg_read = "ログ読込みエラー";
constexpr char dos_eof = 0x1A;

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
  filefd f = file_open(dos_resolve(k.m.env, c.hlt), O_RDONLY);
  off_t size = f.ok() ? file_size(f.get()) : -1;
  if (size < 0) {
    k.log.logcount = 0;
    return;
  }
  long long count = size / logrec_bytes;
  k.log.logcount = static_cast<uint16_t>(count);
  long long first = count - c.exp + 1;
  if (first < 1) first = 1;
  for (long long n = first; n <= count; ++n) {
    char raw[logrec_bytes];
    ssize_t got = read_full(f.get(), raw, sizeof raw, static_cast<off_t>((n - 1) * logrec_bytes));
    std::string line = got > 0 ? record_line(raw, got) : std::string();
    if (line.empty()) {
      f.close();
      fatal(k.way, msg_read);
    }
    put_line(k, static_cast<int>(n - first), static_cast<int>(n), line);
  }
}

}  // namespace kob
