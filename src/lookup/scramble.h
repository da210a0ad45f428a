// The pseudo-random generator of the scrambled list formats (binary user lists, binary EMS lists).
// Its constants are those of the tools that write such files, in this one place.
#pragma once
#include <cstdint>

namespace kob {

inline constexpr uint32_t scramble_multiplier = 22695477u;
inline constexpr uint32_t scramble_increment = 1u;

// A 32-bit linear congruential generator whose output is the high 16 bits of its state.
struct scrambler {
  uint32_t state;
  uint16_t next() {
    state = state * scramble_multiplier + scramble_increment;
    return static_cast<uint16_t>(state >> 16);
  }
  // XORs n 16-bit little-endian words at p with the next n outputs (the same call unscrambles).
  void apply(uint8_t* p, int words) {
    for (int i = 0; i < words; ++i) {
      uint16_t v = next();
      p[2 * i] ^= static_cast<uint8_t>(v);
      p[2 * i + 1] ^= static_cast<uint8_t>(v >> 8);
    }
  }
};

}  // namespace kob
