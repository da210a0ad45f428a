// Where the help text stream lies in a file: after a Linux program image, after a DOS image, or alone.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>
#include <optional>

namespace kob {

// A program file that carries data appended after its image ends with this 16-byte trailer:
//   bytes 0..7   the magic "KOBHELP1" (ASCII, no terminator)
//   bytes 8..15  the file offset of the first byte of the appended stream, little-endian unsigned 64-bit
// The stream runs from that offset up to, not including, the trailer. The build step writes
// <program image><help stream><trailer>; the stream itself is Shift-JIS text with CR LF or LF lines.
inline constexpr std::string_view helptrailer_magic{"\x4B\x4F\x42\x48\x45\x4C\x50\x31", 8};  // "KOBHELP1"
inline constexpr int helptrailer_size = 16;
inline constexpr int helptrailer_offset_at = 8;

// The help file beside the program when the program file carries no stream.
inline constexpr std::string_view helpfile_name{"\x4B\x4F\x42\x2E\x48\x4C\x50", 7};  // "KOB.HLP"

// A DOS program file (first byte "M"): the image ends at (pages - 1) * 512 + last-page bytes, the
// little-endian words at header offsets 4 and 2; a last-page count of 0 stands for a full 512-byte page.
inline constexpr int dosheader_lastpage_at = 2;
inline constexpr int dosheader_pages_at = 4;
inline constexpr int dosheader_page = 512;
inline constexpr int helphead_min = 6;  // bytes the locator needs from the start of the file

struct helpspan {
  int status = 0;          // 0 found; -1 the file cannot be opened; -2 fewer than 6 bytes could be read
  std::uint64_t start = 0; // first byte of the stream
  std::uint64_t end = 0;   // one past its last byte
};

// Locates the stream in the file at path: the trailer first, then the DOS header rule, else offset 0.
helpspan help_locate(const std::string& path);
// The same for a file already in memory (the fuzz target and the tests use it).
helpspan help_locate_bytes(std::string_view file);
// The file the help viewer reads: the program file when it ends with the trailer, else KOB.HLP in the
// program directory (progdir, "" for the current one).
std::string help_source(const std::string& progpath, const std::string& progdir);

// A page of the stream: a header line "#Help <number> <column offset> <start row> <title>" (the tag in
// any case), then body lines up to the next line that begins with "#" ("#End" closes the stream).
inline constexpr int help_line_max = 127;  // bytes of one line; the rest of a longer one is dropped

struct helppage {
  int number = 0;
  int col = 0;  // column offset of every body line
  int row = 0;  // start row, from 1
  std::vector<std::string> lines;
};

// The page with that number in a stream of Shift-JIS text lines (CR LF or LF), or none.
std::optional<helppage> help_page(std::string_view stream, int number);

}  // namespace kob
