// The character tables of the printed and written log: NEC ruled lines to JIS box drawing, the
// downward strokes of the second PC-PR pass, single bytes as JIS codes, Shift-JIS to JIS.
#pragma once
#include <cstdint>
#include <string>

namespace kob {

// The two-byte NEC ruled-line codes the log sheets are drawn with.
namespace nec {
inline constexpr uint16_t hthick = 0x86A3, hthin = 0x86A2, vthick = 0x86A5, vthin = 0x86A4;
inline constexpr uint16_t tl = 0x86B1, tr = 0x86B5, bl = 0x86B9, br = 0x86BD;
inline constexpr uint16_t lthick = 0x86C5, rthick = 0x86CD;  // ┣ ┫
inline constexpr uint16_t lthin = 0x86C2, rthin = 0x86CA;    // ┠ ┨
inline constexpr uint16_t ltee = 0x86BE, rtee = 0x86C6;      // ├ ┤
inline constexpr uint16_t ttee = 0x86CE, ttee2 = 0x86D1;     // ┬ ┯
inline constexpr uint16_t btee2 = 0x86D9;                    // ┷
inline constexpr uint16_t cross = 0x86DE, cross2 = 0x86E1, crossthick = 0x86EA;  // ┼ ┿ ╋
}  // namespace nec

// The JIS box-drawing code of a NEC ruled-line code; 0 for any other code.
uint16_t nec_to_jis(uint16_t code);
// The vertical line that carries a NEC ruled-line character's stroke down; 0 for none.
uint16_t nec_downstroke(uint16_t code);
// The JIS X 0208 code a single byte is printed as in ESC/P mode.
uint16_t halfwidth_jis(uint8_t b);
// The JIS X 0208 code of a Shift-JIS lead and trail byte.
uint16_t sjis_to_jis(uint8_t lead, uint8_t trail);

// Replaces every NEC ruled-line character of the text by its JIS box-drawing character.
void ruled_to_jis(std::string& text);
// A two-byte code as its two bytes, high byte first.
inline std::string codebytes(uint16_t code) {
  return {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
}

}  // namespace kob
