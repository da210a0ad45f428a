// EMS lists: sorted call lists, plain (26-byte lines) or binary (scrambled 20-byte records), searched
// by binary search.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/devices.h"

namespace kob {

struct emsctl {
  int kind = 0;  // 0 plain, 1 binary
  std::string path;
  uint32_t count = 0;
  uint64_t first = 0;  // offset of the first record
  uint32_t seed = 0;   // binary kind
  std::string title;   // 24 characters
};

// The checked list, or none with the status text why.
std::unique_ptr<emsctl> ems_open(const environment& env, std::string_view path, std::string& status);
// The record number (from 1) of the call with its 24 characters in out; 0 not found; -1 a failure.
// A list whose file cannot be opened again is freed (it stays absent).
int ems_find(std::unique_ptr<emsctl>& c, const environment& env, std::string_view call,
             std::string& out, std::string& status);

}  // namespace kob
