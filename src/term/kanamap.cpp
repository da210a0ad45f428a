// The kana-to-key table of fields that take only half-width alphanumerics.
#include "term/kanamap.h"

namespace kob {
namespace {

// Indexed by kana byte - 0xA1 (｡ to ﾟ); 0 where the kana has no entry.
constexpr char keys[63] = {
    '>',  '{', '}', '<', '?', '0', '#', 0,   '$', '%', '&', '\'', '(', ')', 'Z',  // ｡ ｢ ｣ ､ ･ ｦ ｧ ｨ ｩ ｪ ｫ ｬ ｭ ｮ ｯ
    '\\', '3', 'E', '4', '5', '6', 'T', 'G', 'H', ':', 'B', 'X',  'D', 'R', 'P',  // ｰ ｱ ｲ ｳ ｴ ｵ ｶ ｷ ｸ ｹ ｺ ｻ ｼ ｽ ｾ
    'C',  'Q', 'A', 'Z', 'W', 'S', 'U', 'I', '1', ',', 'K', 'F',  'V', '2', '^',  // ｿ ﾀ ﾁ ﾂ ﾃ ﾄ ﾅ ﾆ ﾇ ﾈ ﾉ ﾊ ﾋ ﾌ ﾍ
    '-',  'J', 'N', ']', '/', 'M', '7', '8', '9', 'O', 'L', '.',  ';', 0,   '0',  // ﾎ ﾏ ﾐ ﾑ ﾒ ﾓ ﾔ ﾕ ﾖ ﾗ ﾘ ﾙ ﾚ ﾛ ﾜ
    'Y',  '@', '[',                                                               // ﾝ ﾞ ﾟ
};

}  // namespace

uint8_t kanamap(uint8_t kana) {
  if (kana < 0xA1 || kana > 0xDF) return 0;
  return static_cast<uint8_t>(keys[kana - 0xA1]);
}

}  // namespace kob
