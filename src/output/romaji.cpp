// The kana of JIS X 0201 (bytes A6 to DF) as Hepburn romaji.
#include "output/romaji.h"

#include <array>
#include <cctype>

#include "output/export.h"
#include "platform/sjis.h"

namespace kob {
namespace {

constexpr uint8_t kana_first = 0xA6, kana_last = 0xDD;
constexpr uint8_t small_tsu = 0xAF, long_vowel = 0xB0, dakuten = 0xDE, handakuten = 0xDF;
constexpr uint8_t small_ya = 0xAC, small_yo = 0xAE;  // ｬ ｭ ｮ
constexpr uint8_t small_a = 0xA7, small_o = 0xAB;    // ｧ .. ｫ

// By byte from A6 (ｦ) to DD (ﾝ): the plain syllable, and with the voicing marks.
struct kanarow {
  std::string_view plain, voiced, semi;
};
constexpr std::array<kanarow, kana_last - kana_first + 1> kana{{
    {"o", "", ""},     {"a", "", ""},     {"i", "", ""},    {"u", "", ""},    {"e", "", ""},
    {"o", "", ""},     {"ya", "", ""},    {"yu", "", ""},   {"yo", "", ""},   {"", "", ""},
    {"", "", ""},      {"a", "", ""},     {"i", "", ""},    {"u", "vu", ""},  {"e", "", ""},
    {"o", "", ""},     {"ka", "ga", ""},  {"ki", "gi", ""}, {"ku", "gu", ""}, {"ke", "ge", ""},
    {"ko", "go", ""},  {"sa", "za", ""},  {"shi", "ji", ""}, {"su", "zu", ""}, {"se", "ze", ""},
    {"so", "zo", ""},  {"ta", "da", ""},  {"chi", "ji", ""}, {"tsu", "zu", ""}, {"te", "de", ""},
    {"to", "do", ""},  {"na", "", ""},    {"ni", "", ""},   {"nu", "", ""},   {"ne", "", ""},
    {"no", "", ""},    {"ha", "ba", "pa"}, {"hi", "bi", "pi"}, {"fu", "bu", "pu"}, {"he", "be", "pe"},
    {"ho", "bo", "po"}, {"ma", "", ""},   {"mi", "", ""},   {"mu", "", ""},   {"me", "", ""},
    {"mo", "", ""},    {"ya", "", ""},    {"yu", "", ""},   {"yo", "", ""},   {"ra", "", ""},
    {"ri", "", ""},    {"ru", "", ""},    {"re", "", ""},   {"ro", "", ""},   {"wa", "", ""},
    {"n", "", ""},
}};

bool vowel(char c) { return c == 'a' || c == 'i' || c == 'u' || c == 'e' || c == 'o'; }

}  // namespace

std::optional<std::string> romaji_of(std::string_view s) {
  std::string out;
  bool doubling = false;  // a small tsu waits for the next consonant
  bool syllabic_n = false;  // the last kana was ﾝ: "n'" before a vowel or y keeps it apart
  // A kana word begins with a capital, as names are written.
  auto add = [&out, &doubling, &syllabic_n](std::string_view syl) {
    bool first = out.empty() || out.back() == ' ';
    if (syllabic_n && !syl.empty() && (vowel(syl[0]) || syl[0] == 'y')) out += '\'';
    syllabic_n = syl == "n";
    if (doubling && !syl.empty() && !vowel(syl[0])) out += syl.substr(0, 2) == "ch" ? 't' : syl[0];
    doubling = false;
    size_t at = out.size();
    out += syl;
    if (first && at < out.size()) out[at] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[at])));
  };
  for (size_t i = 0; i < s.size(); ++i) {
    auto b = static_cast<uint8_t>(s[i]);
    uint8_t next = i + 1 < s.size() ? static_cast<uint8_t>(s[i + 1]) : 0;
    if (b == small_tsu) {
      doubling = true;
    } else if (b == long_vowel) {
      if (!out.empty() && vowel(static_cast<char>(std::tolower(static_cast<unsigned char>(out.back())))))
        out += static_cast<char>(std::tolower(static_cast<unsigned char>(out.back())));
    } else if (b >= small_ya && b <= small_yo && out.size() >= 2 && out.back() == 'i') {
      // ｷｬ kya, ｼｬ sha, ﾁｬ cha, ｼﾞｬ ja: the i of the syllable before gives way.
      std::string_view y = kana[b - kana_first].plain;
      out.pop_back();
      auto low = [&out](size_t back) { return static_cast<char>(std::tolower(static_cast<unsigned char>(out[out.size() - back]))); };
      bool palatal = low(1) == 'j' || (out.size() >= 2 && low(1) == 'h' && (low(2) == 's' || low(2) == 'c'));
      out += palatal ? y.substr(1) : y;
    } else if (b >= small_a && b <= small_o && !out.empty() && out.back() == 'u' && out.size() >= 2) {
      // ﾌｧ fa, ｳﾞｨ vi: the u of the syllable before gives way.
      out.back() = kana[b - kana_first].plain[0];
      doubling = false;
    } else if (b >= kana_first && b <= kana_last) {
      const kanarow& k = kana[b - kana_first];
      if (next == dakuten && !k.voiced.empty()) add(k.voiced), ++i;
      else if (next == handakuten && !k.semi.empty()) add(k.semi), ++i;
      else add(k.plain);
    } else if (b == dakuten || b == handakuten || (b >= 0xA1 && b <= 0xA5)) {
      // A mark without its kana, or the half-width punctuation: no rule.
      return std::nullopt;
    } else {
      std::optional<std::string> a = ascii_only(s.substr(i, sj_islead(b) ? 2 : 1));
      if (!a) return std::nullopt;
      doubling = syllabic_n = false;
      out += *a;
      if (sj_islead(b)) ++i;
    }
  }
  return out;
}

}  // namespace kob
