// The packed call-sign key: six characters as two base-40 words, and back.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace kob {

// Value of one character in the packed alphabet: blank and anything unknown 0, "0"-"9" 1-10,
// letters of either case 11-36, "[" and "{" 37.
int callpack_value(uint8_t c);

// The first six characters of call (missing ones count as blanks) as one 32-bit number:
// the high-order word (characters 1 to 3) in bits 16-31, the low-order word (4 to 6) in 0-15.
// Packed calls compare as this unsigned number.
uint32_t callpack(std::string_view call);
inline uint16_t callpack_high(uint32_t packed) { return static_cast<uint16_t>(packed >> 16); }
inline uint16_t callpack_low(uint32_t packed) { return static_cast<uint16_t>(packed & 0xFFFF); }

// Six characters from the alphabet " 0123456789A-Z": lower case comes back as capitals and
// every other character as a blank.
std::string callunpack(uint32_t packed);
// One word as three characters.
std::string callunpack_word(uint16_t word);

}  // namespace kob
