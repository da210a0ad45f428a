// Shift-JIS text functions.
#include "term/sjtext.h"

#include "platform/sjis.h"

namespace kob {
namespace {

bool lead(char c) { return sj_islead(static_cast<uint8_t>(c)); }

// Length of the character that starts at byte i: a lead byte pairs only with a trail byte, as
// the screen shows it; a lone lead byte is a character of its own.
int charlen(std::string_view s, size_t i) {
  return lead(s[i]) && i + 1 < s.size() && sj_istrail(static_cast<uint8_t>(s[i + 1])) ? 2 : 1;
}

bool fullspace(std::string_view s, size_t i) {
  return i + 1 < s.size() && static_cast<uint8_t>(s[i]) == 0x81 && static_cast<uint8_t>(s[i + 1]) == 0x40;
}

}  // namespace

bool sj_isleadat(std::string_view text, int pos) {
  if (pos < 0 || pos >= static_cast<int>(text.size()) || sj_istrailat(text, pos)) return false;
  return charlen(text, static_cast<size_t>(pos)) == 2;
}

bool sj_istrailat(std::string_view text, int pos) {
  if (pos <= 0 || pos >= static_cast<int>(text.size())) return false;
  size_t i = 0;
  while (i < static_cast<size_t>(pos)) {
    int l = charlen(text, i);
    if (i + l > static_cast<size_t>(pos)) return true;
    i += l;
  }
  return false;
}

std::string sj_left(std::string_view src, int n) {
  if (n <= 0) return {};
  // The characters that fit are copied at once (a field's text is redrawn at every key).
  size_t i = 0;
  bool split = false;  // a double-byte character would reach past n: a blank in its place
  while (i < src.size() && static_cast<int>(i) < n) {
    int l = charlen(src, i);
    if (static_cast<int>(i) + l > n) {
      split = true;
      break;
    }
    i += static_cast<size_t>(l);
  }
  std::string out(src.substr(0, i));
  if (split) out += ' ';
  return out;
}

std::string padcopy(std::string_view src, int n) {
  std::string out = sj_left(src, n);
  if (static_cast<int>(out.size()) < n) out.append(n - out.size(), ' ');
  return out;
}

std::string sj_mid(std::string_view src, int pos, int n) {
  std::string out;
  if (pos < 0 || pos >= static_cast<int>(src.size()) || n <= 0) return out;
  size_t i = pos;
  if (sj_istrailat(src, pos)) {
    out += ' ';
    ++i;
  }
  return out + sj_left(src.substr(i), n - static_cast<int>(out.size()));
}

std::string sj_head(std::string_view src, int n) {
  std::string out;
  size_t i = 0;
  while (i < src.size()) {
    int l = charlen(src, i);
    if (static_cast<int>(i) + l > n) break;
    i += l;
  }
  return std::string(src.substr(0, i));
}

std::string sj_span(std::string_view src, int pos, int n) {
  if (pos < 0) pos = 0;
  size_t i = pos;
  if (sj_istrailat(src, pos)) ++i;
  if (i >= src.size()) return {};
  return sj_head(src.substr(i), n);
}

void rtrim(std::string& t) {
  for (;;) {
    if (!t.empty() && (t.back() == ' ' || t.back() == '\t')) {
      t.pop_back();
    } else if (t.size() >= 2 && fullspace(t, t.size() - 2) && !sj_istrailat(t, static_cast<int>(t.size()) - 2)) {
      t.resize(t.size() - 2);
    } else {
      return;
    }
  }
}

void ltrim(std::string& t) {
  size_t i = 0;
  for (;;) {
    if (i < t.size() && (t[i] == ' ' || t[i] == '\t')) {
      ++i;
    } else if (fullspace(t, i)) {
      i += 2;
    } else {
      break;
    }
  }
  t.erase(0, i);
}

std::string rtrimmed(std::string_view text) {
  std::string t(text);
  rtrim(t);
  return t;
}

}  // namespace kob
