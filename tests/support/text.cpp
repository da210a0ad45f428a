// Test helpers for text.
#include "support/text.h"

#include "platform/sjis.h"

namespace kob::testing {

std::string show(std::string_view sjis) {
  std::string out;
  for (char c : sjis_to_utf8(sjis)) {
    if (c == 0x1B)
      out += "\\e";
    else
      out += c;
  }
  return out;
}

}  // namespace kob::testing
