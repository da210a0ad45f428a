// The reader of user-list source files: text lists (kind 0) and binary lists (kind 3); kinds 1 and 2
// are recognised but hold no user list.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "lookup/rofile.h"
#include "lookup/srcformat.h"
#include "platform/devices.h"

namespace kob {

struct srcctx {
  rofile file;
  std::unique_ptr<seqreader> rd;  // while the file is open
  int kind = -1;
  std::string title;  // at most 23 characters
  std::string path;
  uint64_t first = 0;  // kinds 2 and 3: the first record
  uint32_t seed = 0, codebase = 0;
};

inline constexpr int src_textmax = 347;  // bytes of one record's text kept

// 0, -1 the file cannot be opened, -2 it cannot be read or recognised. The file stays open at its
// records.
int src_open(srcctx& s, const environment& env, std::string_view path);
// 0, or -1 when the file cannot be opened again.
int src_reopen(srcctx& s, const environment& env);
// 1 a record (its call, blank-padded to six, and its position), 0 the end, negative a failure.
int src_next(srcctx& s, std::string& call, uint64_t& pos);
// 0 or 1 the text of the record at pos; -1 positioning, -2 to -4 read failures.
int src_read(srcctx& s, uint64_t pos, std::string& text);
void src_close(srcctx& s);

}  // namespace kob
