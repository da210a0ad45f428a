// The Morse table: International code for letters, figures and signs, Wabun code for the kana.
#include "cw/morsetab.h"

namespace kob {
namespace {

constexpr const char* pause = " ";
constexpr int code_caret = 37;
constexpr int code_letters = 40;
constexpr int code_kana = 70;
constexpr uint8_t kana_first = 0xA1;
constexpr uint8_t kana_last = 0xDF;

}  // namespace

// Indexed by keyer code. Small kana key the pattern of their full-size kana.
const char* const morsetab[] = {
    pause,              // 0 space
    "_..._._",          // !
    "._.._.",           // "
    pause,              // #
    pause,              // $
    "______.._._____",  // %
    pause,              // &
    ".____.",           // '
    "_.__.",            // (
    "_.__._",           // )
    "_.._",             // *
    "._._.",            // +
    "__..__",           // ,
    "_...._",           // -
    "._._._",           // .
    "_.._.",            // /
    "_____", ".____", "..___", "...__", "...._",  // 16: 0 to 4
    ".....", "_....", "__...", "___..", "____.",  // 21: 5 to 9
    "___...",           // 26 :
    "..._._",           // ;
    "..._.",            // <, also the Wabun correction
    "_..._",            // =
    "........",         // >
    "..__..",           // ?
    pause, pause, pause, pause, pause,  // 32 to 36
    "._...",            // 37 ^
    "........",         // 38 the Latin correction
    pause,              // 39
    // 40: A to Z
    "._", "_...", "_._.", "_..", ".", ".._.", "__.", "....", "..", ".___", "_._", "._..", "__",
    "_.", "___", ".__.", "__._", "._.", "...", "_", ".._", "..._", ".__", "_.._", "_.__", "__..",
    pause, pause, pause, pause,  // 66 to 69
    // 70: the kana block from 0xA1
    "._._..",  // 0xA1 ｡
    "_..___",  // ｢
    "._._..",  // ｣
    "._._._",  // ､
    pause,     // ･
    ".___",    // ｦ
    "__.__",   // ｧ as ｱ
    "._",      // ｨ as ｲ
    ".._",     // ｩ as ｳ
    "_.___",   // ｪ as ｴ
    "._...",   // ｫ as ｵ
    ".__",     // ｬ as ﾔ
    "_..__",   // ｭ as ﾕ
    "__",      // ｮ as ﾖ
    ".__.",    // ｯ as ﾂ
    ".__._",   // 0xB0 ｰ
    "__.__",   // ｱ
    "._",      // ｲ
    ".._",     // ｳ
    "_.___",   // ｴ
    "._...",   // ｵ
    "._..",    // ｶ
    "_._..",   // ｷ
    "..._",    // ｸ
    "_.__",    // ｹ
    "____",    // ｺ
    "_._._",   // ｻ
    "__._.",   // ｼ
    "___._",   // ｽ
    ".___.",   // ｾ
    "___.",    // ｿ
    "_.",      // 0xC0 ﾀ
    ".._.",    // ﾁ
    ".__.",    // ﾂ
    "._.__",   // ﾃ
    ".._..",   // ﾄ
    "._.",     // ﾅ
    "_._.",    // ﾆ
    "....",    // ﾇ
    "__._",    // ﾈ
    "..__",    // ﾉ
    "_...",    // ﾊ
    "__.._",   // ﾋ
    "__..",    // ﾌ
    ".",       // ﾍ
    "_..",     // ﾎ
    "_.._",    // ﾏ
    ".._._",   // 0xD0 ﾐ
    "_",       // ﾑ
    "_..._",   // ﾒ
    "_.._.",   // ﾓ
    ".__",     // ﾔ
    "_..__",   // ﾕ
    "__",      // ﾖ
    "...",     // ﾗ
    "__.",     // ﾘ
    "_.__.",   // ﾙ
    "___",     // ﾚ
    "._._",    // ﾛ
    "_._",     // ﾜ
    "._._.",   // ﾝ
    "..",      // ﾞ
    "..__.",   // 0xDF ﾟ
    pause,     // 133
};

static_assert(sizeof morsetab / sizeof morsetab[0] == morse_codes);

std::optional<uint8_t> morse_code(uint8_t ch) {
  if (ch >= ' ' && ch <= '?') return static_cast<uint8_t>(ch - ' ');
  if (ch == '^') return code_caret;
  if (ch >= 'A' && ch <= 'Z') return static_cast<uint8_t>(code_letters + ch - 'A');
  if (ch >= 'a' && ch <= 'z') return static_cast<uint8_t>(code_letters + ch - 'a');
  if (ch >= kana_first && ch <= kana_last) return static_cast<uint8_t>(code_kana + ch - kana_first);
  return std::nullopt;
}

}  // namespace kob
