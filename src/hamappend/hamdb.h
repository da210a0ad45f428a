// HAMLOG.DBS and HAMLOG.DBR opened together for appending QSOs, with copies of both made before the
// first byte is written, so the operator's station log can always be had back whole.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "hamappend/hamconv.h"
#include "lookup/hamformat.h"
#include "platform/devices.h"
#include "platform/fileio.h"

namespace kob {

// Error numbers of the database operations; 0 is success.
namespace hamerr {
inline constexpr int notham = 2;       // the first header byte is wrong
inline constexpr int open = 5;         // cannot be opened or positioned, or no file is open
inline constexpr int above = 10;       // a record number above the record count
inline constexpr int below = 11;       // a record number below 1
inline constexpr int header = 21;      // the header cannot be read whole
inline constexpr int shortwrite = 22;  // a write wrote fewer bytes than asked
// The header's record count does not match the file's length: an append that was cut short
// (the copies hold the files as they were), or a damaged file. Nothing is written then.
inline constexpr int mismatch = 23;
inline constexpr int backup = 24;      // the copies could not be made whole; nothing was written
inline constexpr int nospace = 25;     // the disk has no room for the copies and the records
}  // namespace hamerr

namespace hamflag {
inline constexpr uint8_t written = 1;   // a record was written
inline constexpr uint8_t appended = 2;  // records were appended
}  // namespace hamflag

struct hamtable {
  std::string path;
  filefd fd;
  std::array<uint8_t, dbshdr::size> raw{};
  dbsheader hdr;
  uint32_t last = 0;  // the number of the record last written
  uint8_t flags = 0;
};

struct hamtexttable {
  std::string path;
  filefd fd;
  std::array<uint8_t, dbrhdr::size> raw{};
  uint8_t flag = 0;
};

struct hamdb {
  hamtable dbs;
  hamtexttable dbr;
  bool copied = false;  // the copies are made: the files may be written
};

// The names of the copies made beside the files: the name with its extension replaced, so that a
// DOS HAMLOG sharing the directory sees them as plain 8.3 names.
std::string hamdb_copyname(const std::string& path, bool text);
// The path with its extension (after the last "." of its last part) replaced by ext, or added.
std::string ham_withext(const std::string& path, std::string_view ext);

// The room a file system has left, for the path of a file on it; the test gives its own.
using roomquery = std::function<std::optional<fsroom>(const std::string& path)>;
// What the copies of both open files and growth_dbs and growth_dbr bytes appended to them need,
// and what the disks they are on lack of it (0 when it fits, or when the room cannot be read).
struct hamroom {
  uint64_t needed = 0;
  uint64_t lacking = 0;
};
hamroom hamdb_room(const hamdb& db, uint64_t growth_dbs, uint64_t growth_dbr, const roomquery& room);

// host paths of the two files
int hamdb_open(hamdb& db, const std::string& dbs, const std::string& dbr);
int hamdb_append(hamdb& db, const hamconv& c);
// Brings the headers up to date with the day given (year, month, day) and closes both files.
int hamdb_close(hamdb& db, const calendar& today);

}  // namespace kob
