// The shared form of a record: topics, payloads and the lines of the spool and side file.
#include "net/netline.h"

#include <charconv>

namespace kob {
namespace {

constexpr std::string_view crlf = "\r\n";

// A record number: 1 to 65535 in plain digits, no sign, no leading zero.
std::optional<int> recno_parse(std::string_view text) {
  if (text.empty() || text.size() > 5 || text[0] == '0') return std::nullopt;
  int n = 0;
  auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (err != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  if (n < 1 || n > net_recno_max) return std::nullopt;
  return n;
}

// 200 columns that can stand on one line of the log: no line break, no NUL.
bool cols_ok(std::string_view cols) {
  if (cols.size() != static_cast<size_t>(net_line_cols)) return false;
  for (char c : cols)
    if (c == '\r' || c == '\n' || c == '\0') return false;
  return true;
}

}  // namespace

bool net_name_ok(std::string_view name) {
  if (name.empty() || name.size() > static_cast<size_t>(net_name_max)) return false;
  for (char c : name) {
    bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
              c == '-' || c == '_';
    if (!ok) return false;
  }
  return true;
}

std::string net_topic_prefix(std::string_view contest) {
  return "kob/" + std::string(contest) + "/";
}

std::string net_topic(std::string_view contest, std::string_view station, int recno) {
  return net_topic_prefix(contest) + std::string(station) + "/" + std::to_string(recno);
}

std::optional<netline> net_message_parse(std::string_view prefix, std::string_view topic,
                                         std::string_view payload) {
  if (topic.substr(0, prefix.size()) != prefix) return std::nullopt;
  std::string_view rest = topic.substr(prefix.size());
  size_t slash = rest.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  netline r;
  if (!net_name_ok(rest.substr(0, slash))) return std::nullopt;
  r.station = std::string(rest.substr(0, slash));
  std::optional<int> n = recno_parse(rest.substr(slash + 1));
  if (!n) return std::nullopt;
  r.recno = *n;
  if (payload.empty()) return r;
  if (payload.size() != static_cast<size_t>(net_payload_size) ||
      payload.substr(net_line_cols) != crlf || !cols_ok(payload.substr(0, net_line_cols)))
    return std::nullopt;
  r.line = std::string(payload.substr(0, net_line_cols));
  return r;
}

std::string net_payload(const netline& r) {
  if (r.line.empty()) return {};
  return r.line + std::string(crlf);
}

std::string net_fileline(const netline& r) {
  std::string out = r.station + " " + std::to_string(r.recno);
  if (!r.line.empty()) out += " " + r.line;
  return out + std::string(crlf);
}

netfile net_fileparse(std::string_view bytes) {
  netfile f;
  while (!bytes.empty()) {
    size_t end = bytes.find(crlf);
    // A last line without its CR LF was cut short while it was written.
    std::string_view one = bytes.substr(0, end);
    bytes = end == std::string_view::npos ? std::string_view{} : bytes.substr(end + crlf.size());
    if (end == std::string_view::npos) {
      ++f.bad;
      break;
    }
    size_t sp1 = one.find(' ');
    size_t sp2 = sp1 == std::string_view::npos ? sp1 : one.find(' ', sp1 + 1);
    netline r;
    std::optional<int> n;
    if (sp1 != std::string_view::npos && net_name_ok(one.substr(0, sp1))) {
      r.station = std::string(one.substr(0, sp1));
      n = recno_parse(one.substr(sp1 + 1, sp2 == std::string_view::npos ? sp2 : sp2 - sp1 - 1));
    }
    bool cols = sp2 == std::string_view::npos || cols_ok(one.substr(sp2 + 1));
    if (!n || !cols) {
      ++f.bad;
      continue;
    }
    r.recno = *n;
    if (sp2 != std::string_view::npos) r.line = std::string(one.substr(sp2 + 1));
    f.lines.push_back(std::move(r));
  }
  return f;
}

}  // namespace kob
