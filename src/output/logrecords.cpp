// One read of the whole log for an output run, record by record as the single reads take them.
#include "output/logrecords.h"

#include <fcntl.h>

#include "logstore/logline.h"
#include "platform/dospath.h"
#include "platform/fileio.h"

namespace kob {
namespace {

constexpr const char* msg_open = "ログオープンエラー (lognget)";
constexpr const char* msg_read = "ログ読込みエラー (lognget)";
constexpr char dos_eof = 0x1A;

// A record as DOS text mode reads it: CR LF is "\n", the line ends after it, 0x1A ends the text.
std::string textline(std::string_view raw) {
  std::string out;
  for (size_t i = 0; i < raw.size() && out.size() < static_cast<size_t>(logline_read); ++i) {
    char c = raw[i];
    if (c == dos_eof) break;
    if (c == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') continue;
    out += c;
    if (c == '\n') break;
  }
  return out;
}

}  // namespace

const std::string& logrecords::line(int n) const {
  static const std::string none;
  return n >= 1 && n <= static_cast<int>(lines.size()) ? lines[static_cast<size_t>(n - 1)] : none;
}

std::string_view logrecords::station(int n) const {
  return n >= 1 && n <= static_cast<int>(stations.size()) ? std::string_view(stations[static_cast<size_t>(n - 1)])
                                                          : std::string_view();
}

const char* logrecords_read(logrecords& r, const logstore& log, const cfgdata& cfg) {
  r.lines.clear();
  r.stations.clear();
  // Read-only: no output ever changes the log.
  filefd f = file_open(dos_resolve(log.env, cfg.hlt), O_RDONLY);
  if (!f.ok()) return msg_open;
  size_t want = static_cast<size_t>(log.logcount) * logrec_bytes;
  std::string raw(want, '\0');
  ssize_t got = read_full(f.get(), raw.data(), want, 0);
  if (got < 0) return msg_read;
  raw.resize(static_cast<size_t>(got));
  r.lines.reserve(log.logcount);
  for (int n = 1; n <= log.logcount; ++n) {
    size_t at = static_cast<size_t>(n - 1) * logrec_bytes;
    if (at >= raw.size()) return msg_read;
    std::string line = textline(std::string_view(raw).substr(at, logrec_bytes));
    if (line.empty()) return msg_read;
    r.lines.push_back(std::move(line));
  }
  return nullptr;
}

}  // namespace kob
