// The text of a configuration file in Shift-JIS whichever way it was saved: Shift-JIS as it is,
// UTF-8 (with or without a byte-order mark) converted, anything else refused with its line.
#pragma once
#include <string>
#include <string_view>

namespace kob {

enum class cfgcoding { sjis, utf8, neither, nocode };

struct cfgtext {
  cfgcoding coding = cfgcoding::sjis;
  std::string text;  // Shift-JIS, when coding is sjis or utf8
  int badline = 0;   // from 1: the first line that is neither, or holds a character Shift-JIS lacks
};

// Strict UTF-8: shortest forms, no surrogates, at most U+10FFFF.
bool utf8_strict(std::string_view s);
// Shift-JIS byte sequences: single bytes below 0x80 and half-width kana, lead bytes with a trail.
bool sjis_strict(std::string_view s);
// A BOM says UTF-8; so do bytes beyond ASCII that are valid UTF-8 (a Shift-JIS text with kana or
// kanji is almost never valid UTF-8, while UTF-8 Japanese often passes as Shift-JIS bytes).
cfgtext cfg_decode(std::string_view raw);

}  // namespace kob
