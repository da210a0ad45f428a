// Shift-JIS byte classes and conversion to and from UTF-8.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace kob {

inline bool sj_islead(uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
inline bool sj_istrail(uint8_t b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; }

// Text as UTF-8 for people (the terminal, test messages, the shell). Codes CP932 lacks come
// from our own tables; a byte with no meaning shows as U+FFFD.
std::string sjis_to_utf8(std::string_view sjis);
// One screen cell's character as UTF-8: single bytes below 0x20 and the console's graphic
// symbols 0x80-0x9F and 0xE0-0xFF use the console glyph table.
std::string sjis_cell_utf8(uint16_t code, bool doublebyte);
// The same as one character.
char32_t sjis_cell_char(uint16_t code, bool doublebyte);
void utf8_append(std::string& out, char32_t c);

// The NEC ruled-line characters of the log sheets (two-byte codes CP932 lacks).
inline constexpr uint16_t nec_ruled_first = 0x86A2;
inline constexpr uint16_t nec_ruled_last = 0x86ED;
// UTF-8 to Shift-JIS; false when a character has no Shift-JIS code (nothing appended for it).
bool utf8_to_sjis(std::string_view utf8, std::string& out);

}  // namespace kob
