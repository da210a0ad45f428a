// The KOB_PTT setting: the line and its two times.
#include "platform/ptt.h"

#include <cstdlib>

namespace kob {
namespace {

constexpr const char* rig_word = "rig";
constexpr const char* keyer_word = "keyer";
constexpr const char* none_word = "none";

bool read_ms(const std::string& text, int& ms) {
  if (text.empty() || text.size() > 4 || text.find_first_not_of("0123456789") != std::string::npos)
    return false;
  ms = std::atoi(text.c_str());
  return ms <= ptt_most_ms;
}

}  // namespace

pttsetting ptt_parse(const std::string& setting) {
  pttsetting s;
  size_t comma = setting.find(',');
  std::string line = setting.substr(0, comma);
  if (comma != std::string::npos) {
    std::string times = setting.substr(comma + 1);
    size_t second = times.find(',');
    bool ok = read_ms(times.substr(0, second), s.lead_ms);
    if (second != std::string::npos) ok = ok && read_ms(times.substr(second + 1), s.tail_ms);
    if (!ok) {
      s.readable = false;
      return s;
    }
  }
  if (line.empty() || line == none_word) {
    s.how = pttsetting::kind::none;
  } else if (line == rig_word) {
    s.how = pttsetting::kind::rig;
  } else if (line == keyer_word) {
    s.how = pttsetting::kind::keyer;
  } else {
    s.how = pttsetting::kind::line;
    s.port = keyline_parse(line);
    if (s.port.path.empty()) s.readable = false;
  }
  return s;
}

}  // namespace kob
