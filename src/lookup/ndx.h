// HAMLOG's B-tree index files (CALL.NDX, CODE.NDX, FHED.NDX): layout and the reader that walks one
// in key order from a search key.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lookup/rofile.h"
#include "platform/devices.h"

namespace kob {

// The file header.
namespace ndxhdr {
inline constexpr int root = 0;       // 4, block number of the root node
inline constexpr int keylen = 12;    // 2
inline constexpr int entrysize = 18; // 2, child pointer, record number and key
inline constexpr int size = 22;
}  // namespace ndxhdr
// A node: one block.
namespace ndxnode {
inline constexpr int count = 0;    // 2, number of entries
inline constexpr int entries = 4;  // then the entries, then the child of the keys above the last
}  // namespace ndxnode
// An entry.
namespace ndxentry {
inline constexpr int child = 0;  // 4, 0 in a leaf
inline constexpr int recno = 4;  // 4, signed
inline constexpr int key = 8;
}  // namespace ndxentry
inline constexpr int ndx_block = 512;
inline constexpr int ndx_levels = 10;

// What ndx_next found: a record number and the entry's key; 0 and "EOF" at the end; -1 and the
// failure ("Nest Err.", "Not Open", "Seek Err.", "Read Err.").
struct ndxresult {
  int32_t recno = 0;
  std::string text;
};

// The one index reader of the run.
struct ndxreader {
  rofile file;
  bool open = false;
  std::array<std::array<uint8_t, ndx_block>, ndx_levels> node{};  // one buffered node per level
  std::array<int, ndx_levels> count{}, index{};                   // its entries, the current one
  std::array<uint32_t, ndx_levels> child{};                       // child of the current entry
  int level = 0, deepest = 0;
  uint32_t next = 0;  // the block to load, 0 = none
  uint32_t root = 0;
  uint16_t keylen = 0, entrysize = 0;
  std::string search;  // keylen bytes; zeros when no search key is set
  uint64_t blocks = 0; // blocks in the file: more loads in one step mean a loop in the tree
};

// 0; -2 the file cannot be opened; -3 its header is short or unusable (the file is closed).
// An index already open is closed first.
int ndx_open(ndxreader& x, const environment& env, std::string_view path);
void ndx_close(ndxreader& x);
// The next entry in key order whose key is not below the search key.
ndxresult ndx_next(ndxreader& x);
// The record numbers of at most max entries whose key equals key, in index order.
int ndx_find(ndxreader& x, std::string_view key, std::vector<int32_t>& out, int max);
// The record number of the first entry at or after key when its key equals key; 0 when it does
// not; the negative number of a failure.
int32_t ndx_get(ndxreader& x, std::string_view key);
// Sets the search key (cut or padded with zero bytes to the key length); empty clears it.
void ndx_setkey(ndxreader& x, std::string_view key);

}  // namespace kob
