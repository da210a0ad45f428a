// The key decoder's tables: terminal sequences to PC-9801 keys, those keys to console bytes,
// and the JIS kana layout of KANA lock.
#pragma once
#include <cstdint>
#include <string_view>

namespace kob::keytab {

// A PC-9801 key: 1..20 are F1..F20 (F11..F20 being SHIFT+F1..F10); the rest follow.
enum pckey : int {
  nokey = 0,
  rollup = 100,
  rolldown,
  ins,
  del,
  up,
  left,
  right,
  down,
  home,
  help,
  tab,
  ret,
  esc,
  bs,
  stop,
  chr,  // the character in the row's ch
};

// A terminal sequence: ESC intro [num] final; intro '[' (CSI), 'O' (SS3) or 'L' (the Linux
// console's ESC [ [ letter). num 0 also matches a first parameter of 1 (CSI 1 ; mod letter).
struct seqrow {
  char intro;
  int num;
  char final;
  int key;
  char ch;
};
const seqrow* findseq(char intro, int num, char final);

// A kitty keyboard protocol code point outside plain text.
struct cprow {
  int cp;
  int key;
  char ch;
};
const cprow* findcp(int cp);

// The bytes a PC-9801 key gives with the program's key table installed, and without it.
struct outrow {
  int key;
  std::string_view table;
  std::string_view console;
};
const outrow* findout(int key);
// F1..F20: FS and "a".."t" with the table; the console's standard codes without it.
std::string_view fkeybytes(int n, bool table);

// KANA lock: the half-width kana (Shift-JIS byte) on the JIS key whose unshifted character is
// base; 0 when the key carries none.
uint8_t kana_for(char base, bool shift);
// A character typed on the JIS layout as its key's unshifted character; shift says whether
// SHIFT made it. Returns 0 for characters that are not on a kana key.
char jis_base(char typed, bool& shift);
// The US layout's shifted character of base (a key report that names only the base key).
char us_shifted(char base);

}  // namespace kob::keytab
