// The key decoder's tables.
#include "platform/keytables.h"

#include <array>

namespace kob::keytab {
namespace {

// xterm, VTE, tmux, rxvt, the Linux console and the legacy forms kitty keeps.
constexpr seqrow seqs[] = {
    {'[', 0, 'A', up, 0},       {'[', 0, 'B', down, 0},     {'[', 0, 'C', right, 0},
    {'[', 0, 'D', left, 0},     {'[', 0, 'H', home, 0},     {'[', 0, 'F', help, 0},
    {'[', 0, 'P', 1, 0},        {'[', 0, 'Q', 2, 0},        {'[', 0, 'R', 3, 0},
    {'[', 0, 'S', 4, 0},        {'[', 0, 'Z', tab, 0},      {'O', 0, 'A', up, 0},
    {'O', 0, 'B', down, 0},     {'O', 0, 'C', right, 0},    {'O', 0, 'D', left, 0},
    {'O', 0, 'H', home, 0},     {'O', 0, 'F', help, 0},     {'O', 0, 'P', 1, 0},
    {'O', 0, 'Q', 2, 0},        {'O', 0, 'R', 3, 0},        {'O', 0, 'S', 4, 0},
    {'O', 0, 'M', ret, 0},      {'O', 0, 'j', chr, '*'},    {'O', 0, 'k', chr, '+'},
    {'O', 0, 'l', chr, ','},    {'O', 0, 'm', chr, '-'},    {'O', 0, 'n', chr, '.'},
    {'O', 0, 'o', chr, '/'},    {'O', 0, 'p', chr, '0'},    {'O', 0, 'q', chr, '1'},
    {'O', 0, 'r', chr, '2'},    {'O', 0, 's', chr, '3'},    {'O', 0, 't', chr, '4'},
    {'O', 0, 'u', chr, '5'},    {'O', 0, 'v', chr, '6'},    {'O', 0, 'w', chr, '7'},
    {'O', 0, 'x', chr, '8'},    {'O', 0, 'y', chr, '9'},    {'O', 0, 'X', chr, '='},
    {'[', 1, '~', home, 0},     {'[', 2, '~', ins, 0},      {'[', 3, '~', del, 0},
    {'[', 4, '~', help, 0},     {'[', 5, '~', rolldown, 0}, {'[', 6, '~', rollup, 0},
    {'[', 7, '~', home, 0},     {'[', 8, '~', help, 0},     {'[', 11, '~', 1, 0},
    {'[', 12, '~', 2, 0},       {'[', 13, '~', 3, 0},       {'[', 14, '~', 4, 0},
    {'[', 15, '~', 5, 0},       {'[', 17, '~', 6, 0},       {'[', 18, '~', 7, 0},
    {'[', 19, '~', 8, 0},       {'[', 20, '~', 9, 0},       {'[', 21, '~', 10, 0},
    {'[', 23, '~', 11, 0},      {'[', 24, '~', 12, 0},      {'[', 25, '~', 13, 0},
    {'[', 26, '~', 14, 0},      {'[', 28, '~', 15, 0},      {'[', 29, '~', 16, 0},
    {'[', 31, '~', 17, 0},      {'[', 32, '~', 18, 0},      {'[', 33, '~', 19, 0},
    {'[', 34, '~', 20, 0},      {'L', 0, 'A', 1, 0},        {'L', 0, 'B', 2, 0},
    {'L', 0, 'C', 3, 0},        {'L', 0, 'D', 4, 0},        {'L', 0, 'E', 5, 0},
};

// kitty's code points for keys that have no text; the modifier keys are handled apart.
constexpr cprow cps[] = {
    {13, ret, 0},         {9, tab, 0},          {127, bs, 0},         {8, bs, 0},
    {27, esc, 0},         {57362, stop, 0},     {57399, chr, '0'},    {57400, chr, '1'},
    {57401, chr, '2'},    {57402, chr, '3'},    {57403, chr, '4'},    {57404, chr, '5'},
    {57405, chr, '6'},    {57406, chr, '7'},    {57407, chr, '8'},    {57408, chr, '9'},
    {57409, chr, '.'},    {57410, chr, '/'},    {57411, chr, '*'},    {57412, chr, '-'},
    {57413, chr, '+'},    {57414, ret, 0},      {57415, chr, '='},    {57416, chr, ','},
    {57417, left, 0},     {57418, right, 0},    {57419, up, 0},       {57420, down, 0},
    {57421, rolldown, 0}, {57422, rollup, 0},   {57423, home, 0},     {57424, help, 0},
    {57425, ins, 0},      {57426, del, 0},
};

// Without the program's table the special keys give the console's standard codes: HOME/CLR 1A,
// DEL 7F, INS 12 (CTRL+R), ROLL UP 16 and ROLL DOWN 17; HELP gives FS alone for the whole run.
// The arrows give the same codes with the table and without it (↑ 0B, ↓ 0A, → 0C, ← 0E), so a
// choice bar or list outside the editors reads them as the editors do, and → is never taken
// for the FS of HELP.
constexpr outrow outs[] = {
    {rollup, "\x1c" "U", "\x16"}, {rolldown, "\x1c" "S", "\x17"}, {ins, "\x1c" "I", "\x12"},
    {del, "\x1c" "D", "\x7f"},    {up, "\x0b", "\x0b"},           {left, "\x0e", "\x0e"},
    {right, "\x0c", "\x0c"},      {down, "\x0a", "\x0a"},         {home, "\x1c" "C", "\x1a"},
    {help, "\x1c" "H", "\x1c"},   {tab, "\x09", "\x09"},          {ret, "\x0d", "\x0d"},
    {esc, "\x1b", "\x1b"},        {bs, "\x08", "\x08"},           {stop, "\x03", "\x03"},
};

// The MS-DOS console's function keys F1..F10 (the editing-template keys); SHIFT+F1..F10 give
// the same codes there, SHIFT being known while the key is processed.
constexpr std::string_view consolef[] = {"\x1bS", "\x1bT", "\x1bU", "\x1bV", "\x1bW",
                                          "\x1b" "E", "\x1bJ", "\x1bP", "\x1bQ", "\x1bZ"};
constexpr std::string_view tablef = "abcdefghijklmnopqrst";

// The JIS kana layout: key (its unshifted character), kana, kana with SHIFT (0: the same).
struct kanarow {
  char base;
  uint8_t kana;
  uint8_t shifted;
};
constexpr kanarow kanas[] = {
    {'1', 0xC7, 0},    {'2', 0xCC, 0},    {'3', 0xB1, 0xA7}, {'4', 0xB3, 0xA9}, {'5', 0xB4, 0xAA},
    {'6', 0xB5, 0xAB}, {'7', 0xD4, 0xAC}, {'8', 0xD5, 0xAD}, {'9', 0xD6, 0xAE}, {'0', 0xDC, 0xA6},
    {'-', 0xCE, 0},    {'^', 0xCD, 0},    {'\\', 0xB0, 0},   {'q', 0xC0, 0},    {'w', 0xC3, 0},
    {'e', 0xB2, 0xA8}, {'r', 0xBD, 0},    {'t', 0xB6, 0},    {'y', 0xDD, 0},    {'u', 0xC5, 0},
    {'i', 0xC6, 0},    {'o', 0xD7, 0},    {'p', 0xBE, 0},    {'@', 0xDE, 0},    {'[', 0xDF, 0xA2},
    {'a', 0xC1, 0},    {'s', 0xC4, 0},    {'d', 0xBC, 0},    {'f', 0xCA, 0},    {'g', 0xB7, 0},
    {'h', 0xB8, 0},    {'j', 0xCF, 0},    {'k', 0xC9, 0},    {'l', 0xD8, 0},    {';', 0xDA, 0},
    {':', 0xB9, 0},    {']', 0xD1, 0xA3}, {'z', 0xC2, 0xAF}, {'x', 0xBB, 0},    {'c', 0xBF, 0},
    {'v', 0xCB, 0},    {'b', 0xBA, 0},    {'n', 0xD0, 0},    {'m', 0xD3, 0},    {',', 0xC8, 0xA4},
    {'.', 0xD9, 0xA1}, {'/', 0xD2, 0xA5}, {'_', 0xDB, 0},  // the ro key, by its shifted "_"
};

// Shifted characters of the JIS layout and the key they are on.
constexpr std::string_view jis_shifted = "!\"#$%&'()=~|`{+*}<>?";
constexpr std::string_view jis_plain = "123456789-^\\@[;:],./";
constexpr std::string_view us_plain = "`1234567890-=[]\\;',./";
constexpr std::string_view us_shift = "~!@#$%^&*()_+{}|:\"<>?";

}  // namespace

const seqrow* findseq(char intro, int num, char final) {
  for (const seqrow& r : seqs) {
    if (r.intro != intro || r.final != final) continue;
    if (r.num == num || (r.num == 0 && num == 1)) return &r;
  }
  return nullptr;
}

const cprow* findcp(int cp) {
  for (const cprow& r : cps)
    if (r.cp == cp) return &r;
  return nullptr;
}

const outrow* findout(int key) {
  for (const outrow& r : outs)
    if (r.key == key) return &r;
  return nullptr;
}

std::string_view fkeybytes(int n, bool table) {
  if (n < 1 || n > 20) return {};
  if (!table) return consolef[(n - 1) % 10];
  static constexpr std::array<char, 40> pairs = [] {
    std::array<char, 40> p{};
    for (int i = 0; i < 20; ++i) {
      p[2 * i] = '\x1c';
      p[2 * i + 1] = tablef[i];
    }
    return p;
  }();
  return std::string_view(pairs.data() + 2 * (n - 1), 2);
}

uint8_t kana_for(char base, bool shift) {
  for (const kanarow& r : kanas)
    if (r.base == base) return shift && r.shifted ? r.shifted : r.kana;
  return 0;
}

char jis_base(char typed, bool& shift) {
  shift = false;
  if (typed >= 'A' && typed <= 'Z') {
    shift = true;
    return static_cast<char>(typed - 'A' + 'a');
  }
  if (auto i = jis_shifted.find(typed); i != std::string_view::npos) {
    shift = true;
    return jis_plain[i];
  }
  return kana_for(typed, false) ? typed : 0;
}

char us_shifted(char base) {
  if (base >= 'a' && base <= 'z') return static_cast<char>(base - 'a' + 'A');
  auto i = us_plain.find(base);
  return i == std::string_view::npos ? base : us_shift[i];
}

}  // namespace kob::keytab
