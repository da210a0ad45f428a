// The logger's own index of a user list (KOB_UZ01.IDX to KOB_UZ10.IDX): its layout, the reuse
// test, the build in blocks and the search by packed call.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "lookup/srcreader.h"
#include "platform/devices.h"

namespace kob {

namespace idxhdr {
inline constexpr int ident = 0;      // 128, identification text; zeros until the build is complete
inline constexpr int srcpath = 128;  // 256, terminated
inline constexpr int idxpath = 384;  // 256, terminated
inline constexpr int format = 640;   // 2, format number 2
inline constexpr int zero = 642;     // 2
inline constexpr int dirper = 644;   // 4, directory entries per block
inline constexpr int entper = 648;   // 4, index entries per block
inline constexpr int step = 652;     // 4, index entries per directory step
inline constexpr int blocks = 656;   // 4
inline constexpr int records = 660;  // 4
inline constexpr int srcsize = 664;  // 4, source size when built
inline constexpr int srcmtime = 668; // 4, source modification time (seconds)
inline constexpr int result = 672;   // 348, zero in the file
inline constexpr int end = 1020;     // "End" and its terminator
inline constexpr int size = 1024;
}  // namespace idxhdr
inline constexpr int idx_pathw = 256, idx_identw = 128, idx_resultw = 348;
inline constexpr uint16_t idx_format = 2;
inline constexpr uint32_t idx_dirents = 128, idx_entries = 7168, idx_step = 56;
inline constexpr int idx_entry = 8;  // packed call (4) and file offset (4), both kinds
inline constexpr uint64_t idx_blockbytes = (idx_dirents + idx_entries) * idx_entry;
inline constexpr uint32_t idx_nokey = 0xFFFFFFFF;
// The fixed identification text; compared from its ninth character on.
extern const char idx_ident[];

struct idxctl {
  std::array<uint8_t, idxhdr::size> hdr{};  // the header image
  std::string result;  // the text found by the last idx_find
  srcctx src;
  std::string srcpath, idxpath;
  std::string status;  // the last status text, empty for success
  uint32_t blocks() const;
  uint32_t records() const;
};

// A reused or freshly built index; none (and the status why) when the source cannot be read or
// the build indexed no record.
std::unique_ptr<idxctl> idx_open(const environment& env, std::string_view srcpath,
                                 std::string_view idxpath, std::string& status);
// Builds the index; the number of records, -1 on a failure (the status says which).
long idx_build(idxctl& c, const environment& env);
// The source text of the record of a call, or an empty text.
const std::string& idx_find(idxctl& c, const environment& env, std::string_view call);

}  // namespace kob
