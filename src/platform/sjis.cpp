// Shift-JIS <-> UTF-8: CP932 through iconv, built once into tables, plus the console's own glyphs.
#include "platform/sjis.h"

#include <iconv.h>

#include <unordered_map>
#include <vector>

namespace kob {
namespace {

// The console's single-byte graphic symbols (0x80-0x9F, 0xE0-0xFF) and control-code glyphs.
constexpr char32_t console_low[32] = {
    U' ',    U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u2192', U'\u2190', U'\u2191', U'\u2193'};
constexpr char32_t console_80[32] = {
    U'\u2581', U'\u2582', U'\u2583', U'\u2584', U'\u2585', U'\u2586', U'\u2587', U'\u2588',
    U'\u258F', U'\u258E', U'\u258D', U'\u258C', U'\u258B', U'\u258A', U'\u2589', U'\u253C',
    U'\u2534', U'\u252C', U'\u2524', U'\u251C', U'\u2594', U'\u2500', U'\u2502', U'\u2595',
    U'\u250C', U'\u2510', U'\u2514', U'\u2518', U'\u256D', U'\u256E', U'\u2570', U'\u256F'};
constexpr char32_t console_e0[32] = {
    U'\u2550', U'\u255E', U'\u256A', U'\u2561', U'\u25E2', U'\u25E3', U'\u25E5', U'\u25E4',
    U'\u2660', U'\u2665', U'\u2666', U'\u2663', U'\u2588', U'\u25CB', U'\u2571', U'\u2572',
    U'\u2573', U'\u2534', U'\u252C', U'\u2524', U'\u251C', U'\u2500', U'\u2502', U'\u2580',
    U'\u2584', U'\u258C', U'\u2590', U'\u2591', U'\u2592', U'\u2593', U' ',    U' '};

// NEC ruled-line codes 86A2..86ED of the log sheets, which CP932 does not hold. They run in
// the order of Unicode's box-drawing block from U+2500: solid and dashed lines, then corners,
// tees and crosses in each combination of light and heavy strokes.
char32_t nec_ruled(uint16_t code) {
  if (code < nec_ruled_first || code > nec_ruled_last) return 0;
  return U'\u2500' + (code - nec_ruled_first);
}

}  // namespace

void utf8_append(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

namespace {

char32_t iconv_one(iconv_t cd, const char* in, size_t inlen) {
  char32_t out = 0;
  char* ip = const_cast<char*>(in);
  char* op = reinterpret_cast<char*>(&out);
  size_t ol = sizeof out;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  if (iconv(cd, &ip, &inlen, &op, &ol) == static_cast<size_t>(-1) || ol != 0) return 0;
  return out;
}

// CP932 decoded once into a table: index lead << 8 | trail for pairs, the byte for single bytes.
struct cp932tables {
  std::vector<char32_t> decode = std::vector<char32_t>(65536, 0);
  std::unordered_map<char32_t, uint16_t> encode;
  cp932tables() {
    iconv_t cd = iconv_open("UTF-32LE", "CP932");
    if (cd == reinterpret_cast<iconv_t>(-1)) return;
    for (int b = 0x20; b < 0x100; ++b) {
      if (sj_islead(static_cast<uint8_t>(b)) || b == 0x7F || b == 0x80 || b == 0xA0 || b >= 0xFD)
        continue;
      char c = static_cast<char>(b);
      decode[b] = iconv_one(cd, &c, 1);
    }
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
      if (!sj_islead(static_cast<uint8_t>(lead))) continue;
      for (int trail = 0x40; trail <= 0xFC; ++trail) {
        if (!sj_istrail(static_cast<uint8_t>(trail))) continue;
        char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
        decode[lead << 8 | trail] = iconv_one(cd, pair, 2);
      }
    }
    iconv_close(cd);
    // Encode: the first code that decodes to a character wins (NEC row 13 over IBM duplicates).
    for (int code = 0; code < 65536; ++code) {
      char32_t u = decode[code];
      if (u != 0 && !encode.contains(u)) encode.emplace(u, static_cast<uint16_t>(code));
    }
    for (uint16_t code = nec_ruled_first; code <= nec_ruled_last; ++code) decode[code] = nec_ruled(code);
  }
};

const cp932tables& tables() {
  static const cp932tables t;
  return t;
}

char32_t single_glyph(uint8_t b) {
  if (b < 0x20) return console_low[b];
  if (b == 0x7F) return U' ';
  if (b >= 0x80 && b <= 0x9F) return console_80[b - 0x80];
  if (b >= 0xE0) return console_e0[b - 0xE0];
  if (b == 0xA0) return U' ';
  char32_t u = tables().decode[b];
  return u ? u : U'?';
}

}  // namespace

char32_t sjis_cell_char(uint16_t code, bool doublebyte) {
  if (!doublebyte) return single_glyph(static_cast<uint8_t>(code));
  char32_t u = tables().decode[code];
  return u ? u : U'\u3000';
}

std::string sjis_cell_utf8(uint16_t code, bool doublebyte) {
  std::string out;
  utf8_append(out, sjis_cell_char(code, doublebyte));
  return out;
}

std::string sjis_to_utf8(std::string_view s) {
  std::string out;
  const auto& t = tables();
  for (size_t i = 0; i < s.size(); ++i) {
    uint8_t b = static_cast<uint8_t>(s[i]);
    if (b < 0x80 && b >= 0x20) {
      out += static_cast<char>(b);
    } else if (b == '\n' || b == '\r' || b == '\t' || b == 0x1B) {
      out += static_cast<char>(b);
    } else if (sj_islead(b) && i + 1 < s.size() && sj_istrail(static_cast<uint8_t>(s[i + 1]))) {
      char32_t u = t.decode[b << 8 | static_cast<uint8_t>(s[i + 1])];
      utf8_append(out, u ? u : U'\uFFFD');
      ++i;
    } else if (b >= 0xA1 && b <= 0xDF) {
      utf8_append(out, t.decode[b]);
    } else {
      utf8_append(out, single_glyph(b));
    }
  }
  return out;
}

bool utf8_to_sjis(std::string_view in, std::string& out) {
  const auto& t = tables();
  bool ok = true;
  for (size_t i = 0; i < in.size();) {
    uint8_t b = static_cast<uint8_t>(in[i]);
    char32_t u;
    size_t n;
    if (b < 0x80) { u = b; n = 1; }
    else if ((b & 0xE0) == 0xC0) { u = b & 0x1F; n = 2; }
    else if ((b & 0xF0) == 0xE0) { u = b & 0x0F; n = 3; }
    else if ((b & 0xF8) == 0xF0) { u = b & 0x07; n = 4; }
    else { ok = false; ++i; continue; }
    if (i + n > in.size()) { ok = false; break; }
    for (size_t k = 1; k < n; ++k) u = u << 6 | (static_cast<uint8_t>(in[i + k]) & 0x3F);
    i += n;
    if (u < 0x80) { out += static_cast<char>(u); continue; }
    auto it = t.encode.find(u);
    if (it == t.encode.end()) { ok = false; continue; }
    if (it->second > 0xFF) out += static_cast<char>(it->second >> 8);
    out += static_cast<char>(it->second & 0xFF);
  }
  return ok;
}

}  // namespace kob
