// The contest-number conversion table: multiplier keys to JCC/JCG codes, read after "CNV=STRT".
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace kob {

class console;
class dosfile;

inline constexpr int cnv_limit = 1200;  // entries ever stored
inline constexpr int cnv_room = 1210;   // entries of memory taken for a table
inline constexpr int cnv_keylen = 8;
inline constexpr int cnv_codelen = 6;

struct cnventry {
  char key[cnv_keylen];  // byte for byte as in the file, blank-padded
  uint32_t code;         // the code packed like a call sign (callpack)
};

struct cnvtable {
  std::unique_ptr<cnventry[]> entries;  // null while no table is held
  int count = 0;
  // Takes the memory of a table; null when there is none. Tests put a failing one here.
  cnventry* (*take)(size_t n) = nullptr;
};

// Reads the table lines that follow "CNV=STRT" up to the end of the file or 1200 entries.
// A table already held is dropped first. Prints the count, or the failure when no memory.
void cnv_load(cnvtable& t, console& con, dosfile& f);
// Gives a held table back, with its message; the count becomes 0.
void cnv_drop(cnvtable& t, console& con);
// The 6-character code of a multiplier text: the first entry whose key equals the text cut or
// padded to 8; when none does and the last key begins with "*", the text's first 6 characters;
// otherwise 6 blanks.
std::string cnv_lookup(const cnvtable& t, std::string_view mult);

}  // namespace kob
