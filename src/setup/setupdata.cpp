// The contest-definition stream: found after kobsetup's image or in KOBSETUP.DAT, read as lines.
#include "setup/setupdata.h"

#include <fcntl.h>

#include <algorithm>
#include <optional>

#include "platform/dospath.h"
#include "platform/fileio.h"
#include "setup/setuptemplate.h"

namespace kob {
namespace {

// Up to n bytes from offset at; fewer when the file is shorter or a read fails.
std::string read_span(int fd, std::uint64_t at, std::uint64_t n) {
  std::string out(static_cast<size_t>(n), '\0');
  ssize_t got = read_full(fd, out.data(), out.size(), static_cast<off_t>(at));
  out.resize(got > 0 ? static_cast<size_t>(got) : 0);
  return out;
}

// The size of a plain file opened without waiting (a FIFO or device named here would hold the
// program or feed it for ever); -1 when it cannot be used.
std::int64_t plain_size(const filefd& f) { return f.ok() ? static_cast<std::int64_t>(file_size(f.get())) : -1; }

std::uint64_t le64(std::string_view b, size_t at) {
  std::uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = v << 8 | static_cast<std::uint8_t>(b[at + static_cast<size_t>(i)]);
  return v;
}

// The span before a sound trailer; an empty span without one or with an offset past it.
void by_trailer(std::string_view tail, std::uint64_t size, setupsource& src) {
  src.start = src.end = 0;
  if (tail.size() != static_cast<size_t>(setuptrailer_size)) return;
  if (tail.substr(0, setuptrailer_magic.size()) != setuptrailer_magic) return;
  std::uint64_t end = size - setuptrailer_size;
  std::uint64_t start = le64(tail, setuptrailer_offset_at);
  if (start > end) return;
  src.start = start;
  src.end = end;
}

bool begins(std::string_view line, std::string_view tag) { return line.substr(0, tag.size()) == tag; }

// The definition's lines: after the line tagged with that name up to the next line beginning "#".
template <typename F>
bool section(const setupstream& s, std::string_view tag, std::string_view name, F each) {
  for (size_t i = 0; i < s.lines.size(); ++i) {
    if (!begins(s.lines[i], tag) || setupdata_name(s.lines[i]) != name) continue;
    for (size_t j = i + 1; j < s.lines.size() && !begins(s.lines[j], "#"); ++j) each(s.lines[j]);
    return true;
  }
  return false;
}

// "[VAR 県内局]": the name of a variant.
std::optional<std::string> variant_of(std::string_view line) {
  constexpr std::string_view head = "[VAR ";
  if (!begins(line, head)) return std::nullopt;
  size_t end = line.find(']', head.size());
  if (end == std::string_view::npos || end == head.size()) return std::nullopt;
  return std::string(line.substr(head.size(), end - head.size()));
}

}  // namespace

setupsource setupdata_locate_bytes(std::string_view file) {
  setupsource src;
  if (file.size() < static_cast<size_t>(setuptrailer_size)) {
    src.start = src.end = 0;
    return src;
  }
  by_trailer(file.substr(file.size() - setuptrailer_size), file.size(), src);
  return src;
}

setupsource setupdata_locate(const std::string& progpath, const std::string& datpath, bool outside) {
  if (outside) return {datpath, 0, UINT64_MAX};
  setupsource src{progpath, 0, 0};
  filefd f = file_open(progpath, O_RDONLY);
  std::int64_t size = plain_size(f);
  if (size >= setuptrailer_size)
    by_trailer(read_span(f.get(), static_cast<std::uint64_t>(size) - setuptrailer_size, setuptrailer_size),
               static_cast<std::uint64_t>(size), src);
  return src;
}

setupstream setupdata_parse(std::string_view bytes) {
  setupstream s;
  // Text mode: a 0x1A byte ends the text, CR LF reads as LF.
  bytes = bytes.substr(0, std::min(bytes.find('\x1a'), bytes.size()));
  size_t pos = 0;
  while (pos < bytes.size()) {
    size_t lf = bytes.find('\n', pos);
    size_t stop = lf == std::string_view::npos ? bytes.size() : lf + 1;
    // fgets of 128 bytes: 127 with the line end at most; the rest comes as the next line.
    stop = std::min(stop, pos + setupline_max);
    std::string line(bytes.substr(pos, stop - pos));
    pos = stop;
    if (!line.empty() && line.back() == '\n') line.pop_back();
    if (!line.empty() && line.back() == '\r') line.pop_back();
    s.lines.push_back(std::move(line));
  }
  return s;
}

setupstream setupdata_read(const setupsource& src) {
  filefd f = file_open(src.path, O_RDONLY);
  std::int64_t size = plain_size(f);
  if (size < 0) return {};
  std::uint64_t end = std::min(src.end, static_cast<std::uint64_t>(size));
  std::uint64_t start = std::min(src.start, end);
  std::uint64_t n = std::min<std::uint64_t>(end - start, setupstream_max);
  return setupdata_parse(read_span(f.get(), start, n));
}

std::string setupdata_revision(const std::string& path) {
  filefd f = file_open(path, O_RDONLY);
  std::int64_t size = plain_size(f);
  if (size < 0) return {};
  std::string head = read_span(f.get(), 0, std::min<std::uint64_t>(static_cast<std::uint64_t>(size), setupdata_firstline_max));
  head = head.substr(0, head.find('\n'));
  size_t at = head.find(setupdata_marker);
  if (at == std::string::npos) return {};
  return head.substr(at + setupdata_marker.size(), setupdata_revision_len);
}

std::string setupdata_name(std::string_view line) {
  size_t blank = line.find(' ');
  if (blank == std::string_view::npos) return {};
  std::string_view rest = line.substr(blank + 1);
  rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));
  return std::string(rest.substr(0, std::min(rest.find(' '), rest.size())));
}

std::vector<std::string> contest_names(const setupstream& s) {
  std::vector<std::string> names;
  for (const auto& l : s.lines)
    if (begins(l, contest_tag)) names.push_back(setupdata_name(l));
  return names;
}

std::vector<std::string> convtable_names(const setupstream& s) {
  std::vector<std::string> names;
  for (const auto& l : s.lines)
    if (begins(l, convtable_listtag)) names.push_back(setupdata_name(l));
  return names;
}

bool contest_key(std::string_view key) {
  static constexpr std::string_view keys[] = {"CST=", "CWF=", "CNO=", "MLN=", "CCC=", "MMD=", "JCC=", "KEN=", "CWP=",
                                              "AMP=", "CWB=", "AMB=", "NEN=", "HIN=", "DFA=", "CNV=", "MOD=", "KBJ=",
                                              "MLT=", "SUF=", "NSH=", "MLG=", "IVP=", "PRD=", "CTG="};
  key = key.substr(0, 4);
  return std::find(std::begin(keys), std::end(keys), key) != std::end(keys);
}

std::string contest_pathline(const setupstream& s, std::string_view name) {
  // The keys whose values are file names; "UZ" and "ID" take any third character.
  static constexpr std::string_view files[] = {"HLT=", "JAL=", "JAC=", "JAM=", "HAX=", "HAS=", "HAR=", "HAN=",
                                               "AJD=", "CDN=", "FHN=", "EMT=", "RSF="};
  std::string found;
  section(s, contest_tag, name, [&](const std::string& l) {
    if (!found.empty() || l.size() < 4 || l[3] != '=') return;
    std::string word = l.substr(0, l.find(' '));
    std::string_view key = std::string_view(word).substr(0, 4);
    std::string_view value = std::string_view(word).substr(4);
    bool file = std::find(std::begin(files), std::end(files), key) != std::end(files) ||
                (key.substr(0, 2) == "UZ" && key[2] != 'P') || key.substr(0, 2) == "ID";
    bool listpath = key == "MLT=" && value.find('@') != std::string_view::npos &&
                    value.find_first_of("/\\:") != std::string_view::npos;
    if (file || listpath) found = word;
  });
  return found;
}

std::vector<std::string> contest_variants(const setupstream& s, std::string_view name) {
  std::vector<std::string> out;
  section(s, contest_tag, name, [&](const std::string& l) {
    if (std::optional<std::string> v = variant_of(l)) out.push_back(*v);
  });
  return out;
}

bool contest_load(const setupstream& s, std::string_view name, setuptemplate& tpl,
                  std::string& comments, std::string& echo, std::string_view variant) {
  echo += std::string(name) + (variant.empty() ? "" : " " + std::string(variant)) + "\n";
  // The rules belong to the definition: one without a list or period leaves none from an earlier file.
  setup_clearrules(tpl);
  bool taken = true;  // the common part, then only the chosen variant's
  return section(s, contest_tag, name, [&](const std::string& l) {
    if (std::optional<std::string> v = variant_of(l)) {
      taken = *v == variant;
      return;
    }
    if (!taken) return;
    if (l.size() >= 4 && l[3] == '=') {
      if (!contest_key(l)) return;
      std::string stored = setup_load(tpl, l.substr(0, l.find(' ')));
      if (!stored.empty()) echo += stored + "\x1b[m\n";
    } else if (!l.empty() && l[0] == ';') {
      comments += " " + l.substr(1) + "\n";
    }
  });
}

std::vector<std::string> convtable_lines(const setupstream& s, std::string_view name) {
  std::vector<std::string> lines;
  section(s, convtable_tag, name, [&](const std::string& l) { lines.push_back(l); });
  return lines;
}

bool convtable_copy(const setupstream& s, std::string_view name, dosfile& out) {
  for (const auto& l : convtable_lines(s, name))
    if (!out.write(l + "\n")) return false;
  return true;
}

}  // namespace kob
