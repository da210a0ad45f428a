// HAMLOG's call-sign index (CALL.NDX) built again from HAMLOG.DBS in the layout its existing file
// shows: header, key length, entries per node, order of equal keys, the bytes after a node's entries.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lookup/hamformat.h"

namespace kob {

// Header fields of the index beyond those the reader uses (lookup/ndx.h).
namespace ndxhdr_more {
inline constexpr int blocks = 4;   // 4, blocks in the file
inline constexpr int pernode = 14; // 2, entries a node holds at most
}  // namespace ndxhdr_more
// The word after a node's entry count, carried from the existing file.
inline constexpr int ndxnode_spare = 2;

// What a rebuild keeps of the existing index.
struct ndxlayout {
  std::string header;  // block 0 as the file has it: only the root and the block count change
  uint16_t keylen = 0, entrysize = 0, pernode = 0;
  bool blockcount = false;  // the header's block count matched the file: kept up to date
  bool falling = false;     // equal keys stand by falling record number
  uint8_t filler = 0;       // the bytes of a node after its last child
  uint16_t spare = 0;       // the word after the entry count of a node
};

// The layout of an existing index's bytes; nullopt when its header is not one the lookup takes.
std::optional<ndxlayout> ndxlayout_read(std::string_view ndx);

// HAMLOG.DBS as the rebuild reads it: its header and the key of every record, the CALLS field
// (the first six bytes of the call) cut or padded with blanks to the key length.
struct dbsimage {
  dbsheader hdr;
  uint16_t keylen = 0;
  std::string keys;  // keylen bytes a record
  std::string_view key(uint32_t n) const { return std::string_view(keys).substr((n - 1) * size_t{keylen}, keylen); }
};
enum class dbscheck { ok, notham, cutshort, nocall };
// Whether the bytes are a whole HAMLOG.DBS whose records hold the call: its count of records must
// end where the file ends (before the end byte or without it).
dbscheck dbsimage_read(std::string_view bytes, uint16_t keylen, dbsimage& out);

// How many entries of the existing index name a record of the database by that record's key, and
// how many name it by another key: an index whose keys are not the call fields is not rebuilt.
struct ndxagreement {
  uint64_t same = 0, other = 0;
  int32_t highest = 0;  // the highest record number the index names
};
ndxagreement ndx_agreement(std::string_view ndx, const ndxlayout& layout, const dbsimage& db);

// The whole new index: the records' keys in order, leaves then each level of inner nodes up to
// the root, every node holding as even a share of at most pernode entries as the count allows.
std::string ndx_rebuild(const ndxlayout& layout, const dbsimage& db);

}  // namespace kob
