// Fields of a record line by the record layout.
#include "logstore/logline.h"

#include <cstring>

namespace kob {
namespace {

std::string_view trim(std::string_view s) {
  size_t a = s.find_first_not_of(' ');
  if (a == std::string_view::npos) return {};
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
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
  const linepart& p = logline_part(field);
  if (p.width == 0) return {};
  return trim(line_.substr(static_cast<size_t>(p.col), static_cast<size_t>(p.width)));
}

}  // namespace kob
