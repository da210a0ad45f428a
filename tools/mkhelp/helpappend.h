// Appending the help stream to the program file behind the trailer the viewer looks for.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kob::help {

// The 16-byte trailer for a stream that starts at the given offset.
std::string make_trailer(std::uint64_t stream_start);
// The offset of the appended stream when the file ends with a sound trailer (magic, and an
// offset that lies inside the file before the trailer).
std::optional<std::uint64_t> trailer_start(std::string_view file);
// The stream appended to a program file, when there is one.
std::optional<std::string_view> appended_stream(std::string_view file);
// The program file with this stream as its only appended stream: an earlier stream and its
// trailer are dropped first, so appending twice gives the same bytes as appending once.
std::string with_stream(std::string_view file, std::string_view stream);
// The same on disk: the program file is replaced (through a file beside it, keeping its
// permissions) by with_stream of itself. Returns an empty text or what went wrong.
std::string append_to_program(const std::string& stream_path, const std::string& program_path);

}  // namespace kob::help
