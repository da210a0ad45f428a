// Half-width kana typed with KANA lock on, as the character printed on the same JIS key.
#pragma once
#include <cstdint>

namespace kob {

// The ASCII character on the key of the half-width kana byte; 0 for kana without an entry
// (ｨ, ﾛ) and for bytes that are not kana.
uint8_t kanamap(uint8_t kana);

}  // namespace kob
