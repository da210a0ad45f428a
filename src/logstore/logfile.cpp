// The log file operations: each opens the file, does its one read or write and closes it again.
#include "logstore/logfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

#include "logstore/dupecheck.h"
#include "logstore/livescore.h"
#include "logstore/logline.h"
#include "platform/dospath.h"
#include "platform/fileio.h"

namespace kob {
namespace {

constexpr char dos_eof = 0x1A;  // DOS text mode stops reading here

struct readop {
  logreader op;
  bool update;  // opened for reading and update ("r+t"), else read-only
  bool exact;   // exactly the 200 columns, fewer is an error; else one line
  const char* openmsg;
  const char* seekmsg;
  const char* readmsg;
};

const readop readops[] = {
    {logreader::lognget, true, false, msg_nget_open, "ログシークエラー (lognget)",
     "ログ読込みエラー (lognget)"},
    {logreader::logfind, false, false, "ログオープンエラー(logfind)", "ログシークエラー(logfind)",
     "ログ読込みエラー(logfind)"},
    {logreader::getdat_dsp, true, false, "ログオープンエラー (getdat_dsp fopen)",
     "ログシークエラー (getdat_dsp fseek)", "ログ読込みエラー (getdat_dsp fgets)"},
    {logreader::kobedit, true, false, "ログオープンエラー (kobedit fopen 1)",
     "ログシークエラー (kobedit fseek 1)", "ログ読込みエラー (kobedit fgets 1)"},
    {logreader::corr_listline, false, true, "ＫＯＢログオープン失敗。", "ＫＯＢログシーク失敗。",
     "ＫＯＢログ読込失敗。"},
};

const readop& readop_of(logreader op) {
  for (const readop& row : readops)
    if (row.op == op) return row;
  return readops[0];
}

const char* const msg_append_open = "ＫＯＢログオープン失敗 (kobinput)";
const char* const msg_append_write = "ＫＯＢログ書込失敗 (kobinput)";
const char* const msg_update_open = "ログオープンエラー (kobedit fopen 2)";
const char* const msg_update_seek = "ログシークエラー (kobedit fseek 2)";
const char* const msg_update_write = "ログ書込みエラー (kobdeit fputs 2)";
const char* const msg_size = "ログサイズ不正(logreread)";
const char* const msg_reread = "ログ読込みエラー(logreread)";
const char* const msg_tail = "ログ読込みエラー";
const char* const msg_nomemory = "メモリを取得出来ません。(メモリ不足)\n";

logstatus failwith(filefd& f, const char* msg) {
  f.close();
  return {msg};
}

// HLT= may be a DOS name: drive letters, "\" and names found regardless of case.
std::string logpath(const logstore& ls, const cfgdata& cfg) { return dos_resolve(ls.env, cfg.hlt); }

off_t recordstart(int n) { return static_cast<off_t>(n - 1) * logrec_bytes; }

// What DOS text mode reads from raw bytes, made in place over len bytes (it is never longer):
// CR LF comes as "\n", 0x1A ends the file. A line read stops after its "\n"; at most max
// characters. eof tells whether the 0x1A was met. The length read.
size_t textread_inplace(char* raw, size_t len, size_t max, bool line, bool& eof) {
  // A whole record of 200 columns and CR LF, the usual case, only has its CR LF made "\n".
  constexpr size_t cols = logline_width;
  if (line && max > cols && len == logrec_bytes && raw[cols] == '\r' && raw[cols + 1] == '\n' &&
      !std::memchr(raw, '\n', cols) && !std::memchr(raw, '\r', cols) && !std::memchr(raw, dos_eof, cols)) {
    raw[cols] = '\n';
    return cols + 1;
  }
  size_t out = 0;
  for (size_t i = 0; i < len && out < max; ++i) {
    char c = raw[i];
    if (c == dos_eof) {
      eof = true;
      break;
    }
    if (c == '\r' && i + 1 < len && raw[i + 1] == '\n') continue;
    raw[out++] = c;
    if (line && c == '\n') break;
  }
  return out;
}

std::string textread(std::string_view raw, size_t max, bool line, bool& eof) {
  std::string out(raw);
  out.resize(textread_inplace(out.data(), out.size(), max, line, eof));
  return out;
}

// A record's slot in place as a line read takes it; its length.
size_t textline_inplace(char* slot, size_t len, bool& eof) {
  return textread_inplace(slot, len, logline_read, true, eof);
}

// The line as written to disk: the newline becomes CR LF.
std::string diskbytes(const std::string& line) {
  std::string bytes = line.substr(0, line.size() - 1);
  return bytes + "\r\n";
}

}  // namespace

logtext logread(const logstore& ls, const cfgdata& cfg, logreader op, int n) {
  const readop* r = &readop_of(op);
  logtext out;
  filefd f = file_open(logpath(ls, cfg), r->update ? O_RDWR : O_RDONLY);
  if (!f.ok()) return {failwith(f, r->openmsg), {}};
  if (n < 1 || ::lseek(f.get(), recordstart(n), SEEK_SET) < 0) return {failwith(f, r->seekmsg), {}};
  char raw[logrec_bytes];
  ssize_t got = read_full(f.get(), raw, sizeof raw);
  if (got < 0) return {failwith(f, r->readmsg), {}};
  bool eof = false;
  out.line = r->exact ? textread({raw, static_cast<size_t>(got)}, logline_width, false, eof)
                      : textread({raw, static_cast<size_t>(got)}, logline_read, true, eof);
  if (out.line.empty() || (r->exact && out.line.size() < static_cast<size_t>(logline_width)))
    return {failwith(f, r->readmsg), {}};
  f.close();
  return out;
}

logtailtext logtail(const logstore& ls, const cfgdata& cfg, int rows) {
  logtailtext out;
  int count = ls.logcount;
  out.first = std::max(1, count - rows + 1);
  if (rows < 1 || count < 1) return out;
  filefd f = file_open(logpath(ls, cfg), O_RDONLY);
  // A log taken away under the running program leaves the area empty, not the run ended.
  if (!f.ok()) return out;
  for (int n = out.first; n <= count; ++n) {
    char raw[logrec_bytes];
    ssize_t got = read_full(f.get(), raw, sizeof raw, recordstart(n));
    bool eof = false;
    std::string line = got > 0 ? textread({raw, static_cast<size_t>(got)}, logline_read, true, eof) : "";
    if (line.empty()) return {failwith(f, msg_tail), out.first, {}};
    out.lines.push_back(std::move(line));
  }
  return out;
}

logstatus logappend(logstore& ls, const cfgdata& cfg, logrec& r) {
  // The new record (number logcount) must have its entry: past LSZ= nothing is written, or the
  // log could never be loaded again.
  if (ls.logcount > ls.capacity()) return {msg_capacity};
  std::string line = logrec_toline(r, cfg.mln);
  filefd f = file_open(logpath(ls, cfg), O_RDWR | O_CREAT | O_APPEND);
  if (!f.ok()) return failwith(f, msg_append_open);
  // A stray byte after the last record (an end-of-file mark) is dropped, so that the new record
  // starts on its 202-byte boundary instead of shifting every record after it.
  struct stat st {};
  if (::fstat(f.get(), &st) != 0) return failwith(f, msg_append_write);
  off_t end = st.st_size;
  if (end % logrec_bytes == 1) {
    if (::ftruncate(f.get(), end - 1) != 0) return failwith(f, msg_append_write);
    --end;
  }
  // A write cut short (a full disk) is taken back, so that the next start still finds whole
  // records instead of stopping at the size test.
  if (!write_all(f.get(), diskbytes(line)) || !sync_file(f.get())) {
    cut_back(f.get(), end);
    return failwith(f, msg_append_write);
  }
  if (!f.close()) return {msg_append_write};
  int n = ls.logcount;
  if (logstatus s = dupeset(ls, cfg, n, line); !s.ok()) return s;
  // The end mark follows the new record (after a pack the old entries beyond it are stale).
  if (n >= 1 && n < static_cast<int>(ls.dupetable.size())) ls.dupetable[n].setrecno(0);
  return {};
}

logstatus logwritable(const logstore& ls, const cfgdata& cfg) {
  std::string path = logpath(ls, cfg);
  // A log that is not there yet is tried by creating it, and removed again: the first commit
  // makes it.
  filefd f = file_open(path, O_RDWR | O_APPEND);
  if (!f.ok() && f.error() == openerr::missing) {
    f = file_open(path, O_RDWR | O_CREAT | O_EXCL);
    if (f.ok()) ::unlink(path.c_str());
  }
  if (!f.ok()) return failwith(f, msg_append_open);
  return {};
}

logstatus logupdate(logstore& ls, const cfgdata& cfg, int n, logrec& r) {
  std::string line = logrec_toline(r, cfg.mln);
  filefd f = file_open(logpath(ls, cfg), O_RDWR);
  if (!f.ok()) return failwith(f, msg_update_open);
  // Only records that exist are rewritten: a write past the end would leave a hole in the file.
  if (n < 1 || n > ls.logcount || ::lseek(f.get(), recordstart(n), SEEK_SET) < 0)
    return failwith(f, msg_update_seek);
  if (!write_all(f.get(), diskbytes(line)) || !sync_file(f.get())) return failwith(f, msg_update_write);
  if (!f.close()) return {msg_update_write};
  return dupeset(ls, cfg, n, line);
}

logstatus logreread(logstore& ls, const cfgdata& cfg) {
  logimage img;
  if (logstatus s = logimage_read(img, ls, cfg, ls.capacity()); !s.ok()) return s;
  return logimage_load(ls, cfg, img);
}

logstatus logimage_read(logimage& img, const logstore& ls, const cfgdata& cfg, int capacity) {
  img.lines.clear();
  filefd f = file_open(logpath(ls, cfg), O_RDONLY);
  img.found = f.ok();
  if (!f.ok()) return {};
  struct stat st {};
  if (::fstat(f.get(), &st) != 0) return failwith(f, msg_reread);
  // Counted wide: a count past the table stops at the capacity instead of wrapping round.
  long long records = st.st_size / logrec_bytes;
  if (st.st_size % logrec_bytes >= 2) return failwith(f, msg_size);
  // The record after the capacity is read too: a bad one fails as a bad record would.
  long long want = std::min<long long>(records, std::max(capacity, 0) + 1LL);
  size_t bytes = static_cast<size_t>(want) * logrec_bytes;
  img.bytes = std::make_unique_for_overwrite<char[]>(bytes);
  ssize_t got = read_full(f.get(), img.bytes.get(), bytes);
  f.close();
  if (got < 0) return {msg_reread};
  img.lines.reserve(static_cast<size_t>(want));
  bool eof = false;
  for (long long n = 1; n <= want; ++n) {
    size_t at = static_cast<size_t>(n - 1) * logrec_bytes;
    size_t len = at < static_cast<size_t>(got) ? std::min<size_t>(logrec_bytes, static_cast<size_t>(got) - at) : 0;
    size_t line = eof ? 0 : textline_inplace(img.bytes.get() + at, len, eof);
    if (line == 0) return {msg_reread};
    img.lines.emplace_back(img.bytes.get() + at, line);
  }
  if (records > capacity) return {msg_capacity};
  return {};
}

logstatus logimage_nget(logimage& img, const logstore& ls, const cfgdata& cfg, int count) {
  const readop& r = readop_of(logreader::lognget);
  img.lines.clear();
  filefd f = file_open(logpath(ls, cfg), O_RDONLY);
  img.found = f.ok();
  if (!f.ok()) return failwith(f, r.openmsg);
  size_t bytes = static_cast<size_t>(std::max(count, 0)) * logrec_bytes;
  img.bytes = std::make_unique_for_overwrite<char[]>(bytes);
  ssize_t got = read_full(f.get(), img.bytes.get(), bytes, 0);
  f.close();
  if (got < 0) return {r.readmsg};
  img.lines.reserve(static_cast<size_t>(std::max(count, 0)));
  for (int n = 1; n <= count; ++n) {
    size_t at = static_cast<size_t>(n - 1) * logrec_bytes;
    if (at >= static_cast<size_t>(got)) return {r.readmsg};
    bool eof = false;
    size_t line = textline_inplace(img.bytes.get() + at, std::min<size_t>(logrec_bytes, static_cast<size_t>(got) - at), eof);
    if (line == 0) return {r.readmsg};
    img.lines.emplace_back(img.bytes.get() + at, line);
  }
  return {};
}

logstatus logimage_load(logstore& ls, const cfgdata& cfg, const logimage& img) {
  live_clear(ls.live);
  int n = 0;
  for (std::string_view line : img.lines)
    if (logstatus s = dupeset(ls, cfg, ++n, line); !s.ok()) return s;
  ls.logcount = static_cast<uint16_t>(n);
  if (n < static_cast<int>(ls.dupetable.size())) ls.dupetable[n].setrecno(0);
  return {};
}

logstatus logreserve(logstore& ls, const cfgdata& cfg) {
  try {
    size_t entries = static_cast<size_t>(cfg.lsz > 0 ? cfg.lsz : 0) + 1;
    ls.dupetable.assign(entries, dupeentry{});
    ls.work.assign(entries, dupeentry{});
  } catch (const std::bad_alloc&) {
    return {msg_nomemory};
  }
  return {};
}

}  // namespace kob
