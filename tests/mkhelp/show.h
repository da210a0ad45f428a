// Shift-JIS help text shown as UTF-8 in failure messages, with ESC written as \e.
#pragma once
#include <string>
#include <string_view>

#include "mkhelp/helpstream.h"

namespace kob::help {

inline std::string show(std::string_view sjis) {
  std::string utf8, out;
  if (!from_cp932(sjis, utf8)) return "(not CP932) " + std::string(sjis);
  for (char c : utf8) out += c == '\x1B' ? std::string("\\e") : std::string(1, c);
  return out;
}

}  // namespace kob::help
