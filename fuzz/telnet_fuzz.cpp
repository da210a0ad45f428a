// Fuzz target: a cluster node's bytes through the telnet layer, cut into reads at the bytes' own
// choice. The text never holds more than came, an answer is only a refusal of three bytes, and
// the same bytes in one read give the same text as in many.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzzcheck.h"
#include "cluster/telnet.h"

namespace {

using kobfuzz::check;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  size_t step = 1 + data[0] % 16;
  std::string_view in(reinterpret_cast<const char*>(data) + 1, size - 1);
  kob::telnetfilter whole, parts;
  std::string text1, reply1, text2, reply2;
  whole.feed(in, text1, reply1);
  for (size_t at = 0; at < in.size(); at += step) parts.feed(in.substr(at, step), text2, reply2);
  check(text1 == text2 && reply1 == reply2);
  check(text1.size() <= in.size());
  check(reply1.size() % 3 == 0 && reply1.size() <= in.size() * 3 / 2 + 3);
  for (size_t i = 0; i < reply1.size(); i += 3) {
    auto verb = static_cast<uint8_t>(reply1[i + 1]);
    check(static_cast<uint8_t>(reply1[i]) == 255 && (verb == 252 || verb == 254));
  }
  return 0;
}
