// Appending a data stream to a program file behind the 16-byte trailer its reader looks for: the
// help stream (magic "KOBHELP1") to the logger, the contest definitions to kobsetup.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "term/helpstream.h"

namespace kob::help {

// The 16-byte trailer for a stream that starts at the given offset.
std::string make_trailer(std::uint64_t stream_start, std::string_view magic = helptrailer_magic);
// The offset of the appended stream when the file ends with a sound trailer (magic, and an
// offset that lies inside the file before the trailer).
std::optional<std::uint64_t> trailer_start(std::string_view file, std::string_view magic = helptrailer_magic);
// The stream appended to a program file, when there is one.
std::optional<std::string_view> appended_stream(std::string_view file, std::string_view magic = helptrailer_magic);
// The program file with this stream as its only appended stream: an earlier stream and its
// trailer are dropped first, so appending twice gives the same bytes as appending once.
std::string with_stream(std::string_view file, std::string_view stream, std::string_view magic = helptrailer_magic);
// Replaces the file at path by bytes through a work file beside it (path + ".tmp"), renamed over
// it, so that a build stopped half way never leaves a cut file; a file that was there keeps its
// permissions. Returns an empty text or what went wrong.
std::string replace_file(const std::string& path, std::string_view bytes);
// The same on disk: the program file is replaced (through a file beside it, keeping its
// permissions) by with_stream of itself. Returns an empty text or what went wrong.
std::string append_to_program(const std::string& stream_path, const std::string& program_path,
                              std::string_view magic = helptrailer_magic);

}  // namespace kob::help
