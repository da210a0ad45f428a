// Half-width katakana as romaji (Hepburn), for the ASCII fields of the ADIF file.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace kob {

// Shift-JIS text in printable ASCII: full-width forms of ASCII characters as those characters,
// half-width katakana as romaji with each word capitalised (ﾔﾏﾀﾞ ﾀﾛｳ gives "Yamada Tarou");
// nullopt when a character has neither (kanji, full-width kana, a control byte).
std::optional<std::string> romaji_of(std::string_view sjis);

}  // namespace kob
