// The font ROM: 8 x 16 and 16 x 16 dot patterns for Shift-JIS codes, from unifont or built in.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace kob {

// 16 rows of dots; bit 15 is the left-most dot, an 8-dot pattern uses bits 15 to 8.
struct dotpattern {
  int width = 8;
  std::array<uint16_t, 16> rows{};
  bool dot(int x, int y) const { return (rows[y & 15] >> (15 - (x & 15))) & 1; }
};

inline const std::vector<std::string> unifont_files = {"/usr/share/unifont/unifont_jp.hex",
                                                       "/usr/share/unifont/unifont.hex"};

class fontrom {
 public:
  // The hex files are read at the first pattern asked for, not before; an empty list or files
  // that cannot be read leave the built-in patterns (A-Z, 0-9, some signs, blank and a box).
  explicit fontrom(std::vector<std::string> files = unifont_files);
  // A single-byte code (below 0x100) gives 8 x 16 dots, a double-byte code 16 x 16.
  dotpattern pattern(uint16_t sjis);

 private:
  struct hexfile {
    std::string path;
    bool loaded = false;
    std::string text;
  };
  bool from_files(char32_t cp, int width, dotpattern& out);

  std::vector<hexfile> files_;
  std::unordered_map<uint16_t, dotpattern> cache_;
};

// The built-in pattern of a character (used without a font file); a box for what it lacks.
dotpattern builtin_pattern(char32_t cp, int width);

}  // namespace kob
