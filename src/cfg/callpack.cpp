// The packed call-sign key.
#include "cfg/callpack.h"

namespace kob {
namespace {

// Forty characters: blank, digits, letters, then three blanks for the values 37 to 39.
constexpr char alphabet[41] = " 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ   ";

uint16_t packword(std::string_view call, size_t from) {
  int w = 0;
  for (size_t i = from; i < from + 3; ++i)
    w = w * 40 + (i < call.size() ? callpack_value(static_cast<uint8_t>(call[i])) : 0);
  return static_cast<uint16_t>(w);
}

}  // namespace

int callpack_value(uint8_t c) {
  if (c >= 0x30 && c <= 0x39) return c - 0x30 + 1;
  if (c >= 0x41 && c <= 0x5A) return c - 0x41 + 11;
  if (c >= 0x61 && c <= 0x7A) return c - 0x61 + 11;
  if (c == 0x5B || c == 0x7B) return 37;
  return 0;
}

uint32_t callpack(std::string_view call) {
  return static_cast<uint32_t>(packword(call, 0)) << 16 | packword(call, 3);
}

std::string callunpack_word(uint16_t word) {
  std::string out(3, ' ');
  unsigned w = word;
  for (int i = 2; i >= 0; --i) {
    out[i] = alphabet[w % 40];
    w /= 40;
  }
  return out;
}

std::string callunpack(uint32_t packed) {
  return callunpack_word(callpack_high(packed)) + callunpack_word(callpack_low(packed));
}

}  // namespace kob
