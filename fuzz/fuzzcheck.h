// What a fuzz target asserts of the program: a broken promise stops the run where libFuzzer sees it.
#pragma once

namespace kobfuzz {

inline void check(bool ok) {
  if (!ok) __builtin_trap();
}

}  // namespace kobfuzz
