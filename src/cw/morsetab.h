// The Morse table of the printer-port keyer: keyer codes, their patterns, and characters to codes.
#pragma once
#include <cstdint>
#include <optional>

namespace kob {

// A pattern is a string of elements: "." a dot, "_" a dash, anything else a pause element.
inline constexpr int morse_codes = 134;
inline constexpr int morse_wabun_correction = 28;  // the code of "<", queued by BS under KANA lock
inline constexpr int morse_latin_correction = 38;  // queued by BS on an empty queue

extern const char* const morsetab[morse_codes];

// The keyer code of a character: space to "?", "^", letters of either case, half-width katakana and
// marks; empty for anything else (control characters among them).
std::optional<uint8_t> morse_code(uint8_t ch);

}  // namespace kob
