// Shift-JIS text functions: cutting and padding by bytes without splitting a double-byte character.
#pragma once
#include <string>
#include <string_view>

namespace kob {

// Exactly n bytes: src cut to n (a double-byte character that would be split becomes a blank),
// or padded with blanks.
std::string padcopy(std::string_view src, int n);
// The first n bytes; a double-byte character split at the end becomes a blank.
std::string sj_left(std::string_view src, int n);
// n bytes from byte pos; a second half at pos becomes a blank, a first half split at the end too.
std::string sj_mid(std::string_view src, int pos, int n);
// The first n bytes, one fewer when byte n would split a double-byte character.
std::string sj_head(std::string_view src, int n);
// From the first character boundary at or after pos, at most n bytes of whole characters.
std::string sj_span(std::string_view src, int pos, int n);
// Trailing and leading blanks, tabs and full-width spaces removed.
void rtrim(std::string& text);
void ltrim(std::string& text);
std::string rtrimmed(std::string_view text);

// Byte pos is the second byte of a double-byte character.
bool sj_istrailat(std::string_view text, int pos);
// Byte pos is the first byte of a double-byte character.
bool sj_isleadat(std::string_view text, int pos);

}  // namespace kob
