// Fields of a record line by the record layout.
#include "logstore/logline.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace kob {
namespace {

// Most fields of a contest record are blank or short: the blanks after the text are passed eight
// at a time.
std::string_view trim(std::string_view s) {
  constexpr uint64_t blanks = 0x2020202020202020;
  const char* a = s.data();
  const char* b = a + s.size();
  for (uint64_t w; b - a >= 8 && (std::memcpy(&w, b - 8, 8), w == blanks);) b -= 8;
  while (b != a && b[-1] == ' ') --b;
  while (a != b && *a == ' ') ++a;
  return {a, static_cast<size_t>(b - a)};
}

// The bytes of a field that stand in the line: up to the line's end, a line end or a NUL.
std::string_view present(std::string_view line, const linepart& p) {
  if (p.width == 0 || static_cast<size_t>(p.col) >= line.size()) return {};
  std::string_view s = line.substr(static_cast<size_t>(p.col), static_cast<size_t>(p.width));
  for (size_t i = 0; i < s.size(); ++i)
    if (s[i] == '\n' || s[i] == '\0') return s.substr(0, i);
  return s;
}

}  // namespace

std::string linefield(std::string_view line, int field) {
  const linepart& p = logline_part(field);
  std::string out(present(line, p));
  out.resize(static_cast<size_t>(p.width), ' ');
  return out;
}

std::string_view linefield_text(std::string_view line, int field) { return trim(present(line, logline_part(field))); }

linefields::linefields(std::string_view line)
    : line_(line),
      whole_(line.size() >= logline_width && !std::memchr(line.data(), '\0', logline_width) &&
             !std::memchr(line.data(), '\n', logline_width)) {}

std::string_view linefields::text(int field) const {
  if (!whole_) return linefield_text(line_, field);
  return trim(columns(field));
}

std::string_view linefields::columns(int field) const {
  const linepart& p = logline_part(field);
  if (whole_) return line_.substr(static_cast<size_t>(std::max(p.col, 0)), static_cast<size_t>(p.width));
  spare_ = linefield(line_, field);
  return spare_;
}

}  // namespace kob
