// Test helpers for the set-up program: the shipped definition stream and small streams of lines.
#pragma once
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "setup/setupdata.h"

namespace kob::testing {

// The stream the build converts from data/setup (the same bytes it appends to kobsetup).
inline std::string shipped_stream_path() { return std::string(KOB_BINARY_DIR) + "/setupdata/KOBSETUP.DAT"; }
inline setupstream shipped_stream() { return setupdata_read({shipped_stream_path(), 0, UINT64_MAX}); }

// A stream made of these lines, ended with CR LF as the shipped one.
inline setupstream stream_of(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const auto& l : lines) bytes += l + "\r\n";
  return setupdata_parse(bytes);
}

}  // namespace kob::testing
