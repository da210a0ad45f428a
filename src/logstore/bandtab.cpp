// The band table, the band-code rules and the frequency, mode and QSL steps.
#include "logstore/bandtab.h"

#include <array>
#include <string>

#include "term/sjtext.h"

namespace kob {
namespace {

using namespace std::string_view_literals;

struct bandrow {
  std::string_view name;
  std::string_view wide;
};

// Indexed by band code; row 17 only ends the short names. Half-width kana as bytes, so the
// table reads the same whatever the compiler does with literals.
constexpr std::array<bandrow, band_tableend + 1> bands{{
    {"\xBF\xC9\xC0"sv, "その他"sv},
    {"1.9"sv, "１．９"sv},
    {"3.5"sv, "３．５"sv},
    {"3.8"sv, "３．８"sv},
    {"7"sv, "７"sv},
    {"10"sv, "１０"sv},
    {"14"sv, "１４"sv},
    {"18"sv, "１８"sv},
    {"21"sv, "２１"sv},
    {"24"sv, "２４"sv},
    {"28"sv, "２８"sv},
    {"50"sv, "５０"sv},
    {"144"sv, "１４４"sv},
    {"430"sv, "４３０"sv},
    {"1200"sv, "１２００"sv},
    {"2400"sv, "２４００"sv},
    {"5600"sv, "５６００"sv},
    {"\xBF\xC9\xC0"sv, "その他"sv},
}};

// One rule of the band derivation: the first row whose first character and sets match wins.
// An empty set accepts any character; "\0" in a set stands for a missing character.
struct bandrule {
  char c1;
  std::string_view c2;
  std::string_view c3;
  int code;
};

constexpr std::array<bandrule, 18> bandrules{{
    {'1', "."sv, ""sv, 1},
    {'1', "0"sv, ""sv, 5},
    {'1', "2"sv, ""sv, 14},
    {'1', "4"sv, "45"sv, 12},
    {'1', "4"sv, ""sv, 6},
    {'1', "8"sv, ""sv, 7},
    {'1', ""sv, ""sv, 0},
    {'2', "1"sv, ""sv, 8},
    {'2', "4"sv, ". \0"sv, 9},
    {'2', "4"sv, ""sv, 15},
    {'2', "89"sv, ""sv, 10},
    {'2', ""sv, ""sv, 0},
    {'3', "."sv, "5"sv, 2},
    {'3', ""sv, ""sv, 3},
    {'4', ""sv, ""sv, 13},
    {'5', "67"sv, ""sv, 16},
    {'5', ""sv, ""sv, 11},
    {'7', ""sv, ""sv, 4},
}};

bool inset(std::string_view set, char c) { return set.empty() || set.find(c) != std::string_view::npos; }

char at(std::string_view s, size_t i) {
  // The text ends at its first NUL, as a C string would.
  for (size_t j = 0; j <= i; ++j)
    if (j >= s.size() || s[j] == '\0') return '\0';
  return s[i];
}

constexpr int freqsteps = 9;
// Step rows: index 0 the other modes, 1 FM; the text used when the field is in neither row last.
constexpr std::array<std::array<std::string_view, freqsteps>, 2> freqrows{{
    {"3.5 "sv, "7   "sv, "14  "sv, "21  "sv, "28  "sv, "50  "sv, "144 "sv, "430 "sv, "1290"sv},
    {"3.5 "sv, "7   "sv, "14  "sv, "21  "sv, "29  "sv, "51  "sv, "145 "sv, "435 "sv, "1295"sv},
}};
constexpr std::array<std::string_view, 2> freqfallback{"430 "sv, "435 "sv};

struct modestep {
  char first;
  std::string_view next;
};
constexpr std::array<modestep, 3> modesteps{{{'F', "SSB"sv}, {'S', "CW "sv}, {'C', "FM "sv}}};

// The 430 MHz step: by the mode's first character; the last row takes every other mode.
struct step430 {
  char first;
  std::string_view mode;
  std::string_view freq;
  char tone;
};
constexpr std::array<step430, 3> steps430{{
    {'F', "SSB"sv, "430 "sv, ' '},
    {'S', "CW "sv, "430 "sv, '9'},
    {'\0', "FM "sv, "435 "sv, ' '},
}};

struct qslstep {
  std::string_view from;
  std::string_view to;
};
constexpr std::array<qslstep, 2> qslsteps{{{" "sv, "J"sv}, {"J"sv, "N"sv}}};

// Prefixes of call area 1 whose digit says otherwise.
constexpr std::array<std::string_view, 12> area1prefixes{
    "7K2"sv, "7K3"sv, "7K4"sv, "7L2"sv, "7L3"sv, "7L4"sv,
    "7M2"sv, "7M3"sv, "7M4"sv, "7N2"sv, "7N3"sv, "7N4"sv};

char first(std::string_view s) { return s.empty() ? '\0' : s[0]; }
bool isdigit_(char c) { return c >= '0' && c <= '9'; }

void set_tone(logrec& r, int field, char tone) {
  std::string t = padcopy(r.get(field), 3);
  t[2] = tone;
  r.set(field, t);
}

}  // namespace

int bandcode(std::string_view freq) {
  char c1 = at(freq, 0), c2 = at(freq, 1), c3 = at(freq, 2);
  for (const bandrule& rule : bandrules)
    if (rule.c1 == c1 && inset(rule.c2, c2) && inset(rule.c3, c3)) return rule.code;
  return 0;
}

std::string_view bandname(int code) {
  code &= ~band_cwflag;
  return code >= 0 && code <= band_tableend ? bands[code].name : bands[0].name;
}

std::string_view bandname_wide(int code) {
  code &= ~band_cwflag;
  return code >= 0 && code < band_count ? bands[code].wide : bands[0].wide;
}

bool mode_iscw(std::string_view mode) { return first(mode) == 'C'; }

bool mode_iscw_dupe(std::string_view mode) { return mode.substr(0, 2) == "CW"sv; }

std::string_view modeclass_name(int cwf, unsigned char bandbyte) {
  if (cwf == 0) return "MIX "sv;
  return (bandbyte & band_cwflag) ? "CW  "sv : "FONE"sv;
}

void freq_next(logrec& r) {
  int row = first(r.get(f_mode)) == 'F' ? 1 : 0;
  std::string now = padcopy(r.get(f_freq), 4);
  std::string_view next = freqfallback[row];
  for (int i = 0; i < freqsteps; ++i) {
    if (freqrows[row][i] == now) {
      next = freqrows[row][(i + 1) % freqsteps];
      break;
    }
  }
  r.set(f_freq, next);
}

void mode_next(logrec& r) {
  char c = first(r.get(f_mode));
  for (const modestep& s : modesteps) {
    if (s.first == c) {
      r.set(f_mode, s.next);
      return;
    }
  }
}

void mode430_next(logrec& r) {
  char c = first(r.get(f_mode));
  const step430* s = &steps430.back();
  for (const step430& row : steps430)
    if (row.first != '\0' && row.first == c) s = &row;
  r.set(f_mode, s->mode);
  r.set(f_freq, s->freq);
  set_tone(r, f_hisrst, s->tone);
  set_tone(r, f_myrst, s->tone);
}

void qsl_next(logrec& r) {
  std::string_view now = r.get(f_qsl).substr(0, 1);
  for (const qslstep& s : qslsteps) {
    if (s.from == now) {
      r.set(f_qsl, s.to);
      return;
    }
  }
  r.set(f_qsl, " "sv);
}

char call_area(std::string_view call, std::string_view portable) {
  if (portable.size() > 2 && isdigit_(portable[2])) return portable[2];
  if (!portable.empty() && isdigit_(portable[0])) return portable[0];
  for (std::string_view p : area1prefixes)
    if (call.substr(0, 3) == p) return '1';
  if (call.size() > 2 && isdigit_(call[2])) return call[2];
  return 0;
}

}  // namespace kob
