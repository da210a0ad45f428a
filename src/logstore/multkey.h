// The multiplier key of a contact and whether it counts, by MMD= and CCC=.
#pragma once
#include <array>
#include <string_view>

namespace kob {

struct multkeyval {
  std::array<char, 9> bytes{};  // 8 bytes of key, blank-padded, then the flag character

  std::string_view key() const { return {bytes.data(), 8}; }
  char flag() const { return bytes[8]; }
  std::string_view keyflag() const { return {bytes.data(), 9}; }
};

// mmd 0..11 (anything else counts as 0), ccc 0..2 (anything else counts as 2).
multkeyval multkey(int mmd, int ccc, std::string_view rcvd, std::string_view call);

// The call-sign rules take the multiplier from the call, not from the received number.
inline bool mmd_fromcall(int mmd) { return mmd == 7 || mmd == 8 || mmd == 9; }

}  // namespace kob
