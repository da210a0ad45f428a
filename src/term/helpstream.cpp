// Finding the help stream: the trailer after a Linux image, the DOS header rule, or a plain file.
#include "term/helpstream.h"

#include <fcntl.h>

#include <algorithm>

#include "platform/fileio.h"
#include "term/sjtext.h"

namespace kob {
namespace {

uint64_t le(std::string_view b, size_t at, int n) {
  uint64_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(b[at + i]);
  return v;
}

// Where the stream starts by the first bytes of the file alone; the size bounds it.
helpspan by_header(std::string_view head, uint64_t size) {
  if (head.size() < static_cast<size_t>(helphead_min)) return {-2, 0, 0};
  if (head[0] != 'M') return {0, 0, size};
  int64_t pages = static_cast<int64_t>(le(head, dosheader_pages_at, 2));
  int64_t last = static_cast<int64_t>(le(head, dosheader_lastpage_at, 2));
  if (last == 0) last = dosheader_page;
  int64_t start = (pages - 1) * dosheader_page + last;
  // A header that points before the file or past its end leaves no stream to read.
  if (start < 0 || static_cast<uint64_t>(start) > size) return {0, size, size};
  return {0, static_cast<uint64_t>(start), size};
}

// The trailer, when the file ends with one; a damaged offset leaves an empty stream.
bool by_trailer(std::string_view tail, uint64_t size, helpspan& span) {
  if (tail.size() != static_cast<size_t>(helptrailer_size)) return false;
  if (tail.substr(0, helptrailer_magic.size()) != helptrailer_magic) return false;
  uint64_t end = size - helptrailer_size;
  uint64_t start = le(tail, helptrailer_offset_at, 8);
  span = start <= end ? helpspan{0, start, end} : helpspan{0, end, end};
  return true;
}

// Reads the next line of text mode: LF ends it, CR is dropped (the viewer cuts the text at 0x1A).
bool next_line(std::string_view s, size_t& pos, std::string& line) {
  if (pos >= s.size()) return false;
  size_t end = s.find('\n', pos);
  size_t stop = end == std::string_view::npos ? s.size() : end;
  line.assign(s.substr(pos, stop - pos));
  pos = end == std::string_view::npos ? s.size() : end + 1;
  std::erase(line, '\r');
  if (line.size() > static_cast<size_t>(help_line_max)) line = sj_head(line, help_line_max);
  return true;
}

// Leading blanks skipped, then a decimal number (0 when there is none).
int read_number(std::string_view s, size_t& i) {
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  bool neg = i < s.size() && s[i] == '-';
  if (neg) ++i;
  long v = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
    v = std::min(v * 10 + (s[i] - '0'), 99999999L);
    ++i;
  }
  return static_cast<int>(neg ? -v : v);
}

bool is_header(std::string_view line) {
  static constexpr std::string_view tag = "#help";
  if (line.size() < tag.size()) return false;
  for (size_t i = 0; i < tag.size(); ++i)
    if ((line[i] | 0x20) != tag[i] && line[i] != tag[i]) return false;
  return true;
}

}  // namespace

std::optional<helppage> help_page(std::string_view stream, int number) {
  size_t pos = 0;
  std::string line;
  while (next_line(stream, pos, line)) {
    if (!is_header(line)) continue;
    size_t i = 5;
    helppage p;
    p.number = read_number(line, i);
    if (p.number != number) continue;
    // A damaged header's negative field would reach the console as a broken escape sequence.
    p.col = std::max(read_number(line, i), 0);
    p.row = std::max(read_number(line, i), 0);
    while (next_line(stream, pos, line) && (line.empty() || line[0] != '#')) p.lines.push_back(line);
    return p;
  }
  return std::nullopt;
}

helpspan help_locate_bytes(std::string_view file) {
  helpspan span;
  if (file.size() >= static_cast<size_t>(helptrailer_size) &&
      by_trailer(file.substr(file.size() - helptrailer_size), file.size(), span))
    return span;
  return by_header(file.substr(0, std::min<size_t>(file.size(), helphead_min)), file.size());
}

helpspan help_locate(const std::string& path) {
  filefd f = file_open(path, O_RDONLY);
  if (!f.ok()) return {-1, 0, 0};
  off_t end = file_size(f.get());
  uint64_t size = end > 0 ? static_cast<uint64_t>(end) : 0;
  helpspan span;
  if (size >= static_cast<uint64_t>(helptrailer_size)) {
    std::string tail(helptrailer_size, '\0');
    ssize_t got = read_full(f.get(), tail.data(), tail.size(), static_cast<off_t>(size - helptrailer_size));
    if (got == static_cast<ssize_t>(tail.size()) && by_trailer(tail, size, span)) return span;
  }
  std::string head(helphead_min, '\0');
  ssize_t got = read_full(f.get(), head.data(), head.size(), 0);
  head.resize(static_cast<size_t>(std::max<ssize_t>(got, 0)));
  return by_header(head, size);
}

std::string help_source(const std::string& progpath, const std::string& progdir) {
  if (filefd f = file_open(progpath, O_RDONLY); f.ok()) {
    off_t size = file_size(f.get());
    if (size >= helptrailer_size) {
      std::string magic(helptrailer_magic.size(), '\0');
      ssize_t got = read_full(f.get(), magic.data(), magic.size(), size - helptrailer_size);
      if (got == static_cast<ssize_t>(magic.size()) && magic == helptrailer_magic) return progpath;
    }
  }
  std::string name(helpfile_name);
  if (progdir.empty()) return name;
  return progdir.back() == '/' ? progdir + name : progdir + "/" + name;
}

}  // namespace kob
