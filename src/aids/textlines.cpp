// Reading the aids' text files whole, and their lines.
#include "aids/textlines.h"

#include "lookup/rofile.h"

namespace kob {

bool aids_readfile(const environment& env, const std::string& name, size_t max, std::string& out) {
  rofile f = rofile::open(env, name);
  if (!f) return false;
  int64_t size = f.size();
  if (size < 0 || static_cast<uint64_t>(size) > max) return false;
  out.resize(static_cast<size_t>(size));
  long got = size == 0 ? 0 : f.read_at(0, out.data(), out.size());
  if (got < 0) return false;
  out.resize(static_cast<size_t>(got));
  return true;
}

void aids_lines(std::string_view text, const std::function<bool(int lineno, std::string_view line)>& fn) {
  if (size_t eof = text.find('\x1A'); eof != std::string_view::npos) text = text.substr(0, eof);
  size_t at = 0;
  for (int lineno = 1; at < text.size(); ++lineno) {
    size_t lf = text.find('\n', at);
    std::string_view line = text.substr(at, lf == std::string_view::npos ? std::string_view::npos : lf - at);
    at = lf == std::string_view::npos ? text.size() : lf + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!fn(lineno, line)) return;
  }
}

}  // namespace kob
