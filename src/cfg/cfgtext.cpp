// Telling a UTF-8 configuration file from a Shift-JIS one, and converting it.
#include "cfg/cfgtext.h"

#include <cstdint>

#include "platform/sjis.h"

namespace kob {
namespace {

constexpr std::string_view bom = "\xEF\xBB\xBF";

// Length of the valid UTF-8 sequence at i, 0 when none starts there.
size_t utf8_at(std::string_view s, size_t i) {
  auto b = [&s](size_t k) { return static_cast<uint8_t>(s[k]); };
  uint8_t c = b(i);
  if (c < 0x80) return 1;
  size_t n;
  uint32_t min, u;
  if ((c & 0xE0) == 0xC0) n = 2, min = 0x80, u = c & 0x1F;
  else if ((c & 0xF0) == 0xE0) n = 3, min = 0x800, u = c & 0x0F;
  else if ((c & 0xF8) == 0xF0) n = 4, min = 0x10000, u = c & 0x07;
  else return 0;
  if (i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) return 0;
    u = u << 6 | (b(i + k) & 0x3F);
  }
  if (u < min || u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF)) return 0;
  return n;
}

size_t sjis_at(std::string_view s, size_t i) {
  auto c = static_cast<uint8_t>(s[i]);
  if (c < 0x80 || (c >= 0xA1 && c <= 0xDF)) return 1;
  if (sj_islead(c) && i + 1 < s.size() && sj_istrail(static_cast<uint8_t>(s[i + 1]))) return 2;
  return 0;
}

// The line (from 1) of the first byte at which the reading fails; 0 when it never fails.
template <typename Step>
int firstbad(std::string_view s, Step step) {
  int line = 1;
  for (size_t i = 0; i < s.size();) {
    size_t n = step(s, i);
    if (n == 0) return line;
    if (s[i] == '\n') ++line;
    i += n;
  }
  return 0;
}

bool beyond_ascii(std::string_view s) {
  for (char c : s)
    if (static_cast<uint8_t>(c) >= 0x80) return true;
  return false;
}

}  // namespace

bool utf8_strict(std::string_view s) { return firstbad(s, utf8_at) == 0; }
bool sjis_strict(std::string_view s) { return firstbad(s, sjis_at) == 0; }

cfgtext cfg_decode(std::string_view raw) {
  cfgtext out;
  bool marked = raw.substr(0, bom.size()) == bom;
  if (marked) raw.remove_prefix(bom.size());
  if (marked || (beyond_ascii(raw) && utf8_strict(raw))) {
    if (int bad = firstbad(raw, utf8_at)) {
      out.coding = cfgcoding::neither;
      out.badline = bad;
      return out;
    }
    out.coding = cfgcoding::utf8;
    int line = 1;
    for (size_t at = 0; at < raw.size(); ++line) {
      size_t end = raw.find('\n', at);
      end = end == std::string_view::npos ? raw.size() : end + 1;
      if (!utf8_to_sjis(raw.substr(at, end - at), out.text)) {
        out.coding = cfgcoding::nocode;
        out.badline = line;
        out.text.clear();
        return out;
      }
      at = end;
    }
    return out;
  }
  if (int bad = firstbad(raw, sjis_at)) {
    out.coding = cfgcoding::neither;
    out.badline = bad;
    return out;
  }
  out.text = std::string(raw);
  return out;
}

}  // namespace kob
