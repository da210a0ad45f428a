// The contest definitions: the stream after kobsetup's image or in KOBSETUP.DAT, and its readers.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kob {

class dosfile;
struct setuptemplate;

// kobsetup's file carries the definition stream after its image and ends with a 16-byte trailer:
//   bytes 0..7   the magic "KOBSETD1" (ASCII)
//   bytes 8..15  the file offset of the stream's first byte, little-endian unsigned 64-bit
// The stream runs from that offset up to the trailer.
inline constexpr std::string_view setuptrailer_magic{"\x4B\x4F\x42\x53\x45\x54\x44\x31", 8};  // "KOBSETD1"
inline constexpr int setuptrailer_size = 16;
inline constexpr int setuptrailer_offset_at = 8;

// The outside edition of the definitions beside the program.
inline constexpr std::string_view setupdat_name{"\x4B\x4F\x42\x53\x45\x54\x55\x50\x2E\x44\x41\x54", 12};  // "KOBSETUP.DAT"

// Text of the stream: Shift-JIS lines; at most 127 bytes of a line (line end included) are read
// at once, a longer line comes as several.
inline constexpr int setupline_max = 127;
inline constexpr int setupstream_max = 16 << 20;  // bytes read at most from either source
inline constexpr std::string_view setupdata_marker = "<<KOB Setup Data Revision:";
inline constexpr int setupdata_revision_len = 8;  // yy/mm/dd
inline constexpr int setupdata_firstline_max = 1023;
inline constexpr std::string_view contest_tag = "#ContestDat";
inline constexpr std::string_view convtable_tag = "#ConvDat";
inline constexpr std::string_view convtable_listtag = "#ConvDa";  // what the name list looks for

// Where the stream lies: a file and the span of bytes that hold it.
struct setupsource {
  std::string path;
  std::uint64_t start = 0;
  std::uint64_t end = UINT64_MAX;  // one past the last byte; the end of the file when larger
};

// The stream's lines as read from its source; empty when the source cannot be opened (a
// missing file, a device, an empty span).
struct setupstream {
  std::vector<std::string> lines;  // without their line ends
};

// The stream of the program file at progpath (the span before its trailer, empty without one),
// or the outside file when the operator chose it.
setupsource setupdata_locate(const std::string& progpath, const std::string& datpath, bool outside);
// The span of a program file already in memory; an empty span when it carries no trailer.
setupsource setupdata_locate_bytes(std::string_view file);
// Reads the lines of a source.
setupstream setupdata_read(const setupsource& src);
// Splits stream bytes into lines as the reader does (the fuzz target and the tests use it).
setupstream setupdata_parse(std::string_view bytes);

// The eight characters after the marker on the first line of the file; empty without the marker.
std::string setupdata_revision(const std::string& path);

// The second blank-separated word of a "#ContestDat" or "#ConvDat" line: it ends at an ASCII blank.
std::string setupdata_name(std::string_view line);
// The names of every "#ContestDat" line, in stream order.
std::vector<std::string> contest_names(const setupstream& s);
// The names of every table line (its first seven characters "#ConvDa").
std::vector<std::string> convtable_names(const setupstream& s);

// The keys a definition may set: the contest's rules and the entry defaults that go with them.
// Any other key of a definition (a file, the HAMLOG program the logger starts, the CW strings)
// is left as it is: a KOBSETUP.DAT from elsewhere must not point the logger at other files or
// programs.
bool contest_key(std::string_view key);

// The first setting line of that name's definition that names a file (a key of the files, or a
// multiplier list "@NAME" with a directory in it): a definition passed around between operators
// must not aim the logger's files anywhere, so kobsetup refuses it whole. Empty when none.
std::string contest_pathline(const setupstream& s, std::string_view name);

// The variants of that name's definition: the local contests that score and number contacts
// inside their area apart from those outside are one definition with a line "[VAR 県内局]"
// before the settings of each kind of station (the settings before the first are common).
std::vector<std::string> contest_variants(const setupstream& s, std::string_view name);

// Applies the definition of that name: each setting line's first word goes to setup_load, each
// comment line is appended to comments as a blank and the rest of the line. echo gets what the
// console shows (the name, then the stored lines). False when no definition has that name.
// With variants only the common settings and those of the variant named are taken.
bool contest_load(const setupstream& s, std::string_view name, setuptemplate& tpl,
                  std::string& comments, std::string& echo, std::string_view variant = {});
// The lines of that name's table, up to the next line beginning with "#"; none when missing.
std::vector<std::string> convtable_lines(const setupstream& s, std::string_view name);
// Writes those lines to out; false when a write failed.
bool convtable_copy(const setupstream& s, std::string_view name, dosfile& out);

}  // namespace kob
