// The Shift-JIS help stream the viewer reads: page headers, body lines, the end line; and the
// screen each page must fit.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "mkhelp/helpsource.h"

namespace kob::help {

// One page as the stream holds it: Shift-JIS bytes.
struct streampage {
  int number = 0;
  int col = 0;
  int row = 0;
  std::string title;
  std::vector<std::string> lines;
};

// Lines of the stream end with CR LF; a line holds at most 127 bytes with its line end.
inline constexpr std::string_view line_end = "\r\n";
inline constexpr int line_max = 127;
inline constexpr std::string_view end_line = "#End";
// The header line "#Help N  CC RR TITLE " is filled with asterisks up to this many columns.
inline constexpr int header_columns = 78;

// The help screen, 1-based: the frame takes rows 1 and 24 and columns 1 and 80 (the header band
// lies on row 1, the footer on row 24), so a page body must stay inside rows 2..23, columns 2..79.
inline constexpr int body_top = 2;
inline constexpr int body_bottom = 23;
inline constexpr int body_left = 2;
inline constexpr int body_right = 79;

// UTF-8 to CP932 through iconv; a character CP932 cannot hold, or one that does not come back
// as itself, makes it fail and names that character in why.
bool to_cp932(std::string_view utf8, std::string& out, std::string& why);
// CP932 to UTF-8 through iconv (ESC and the other control bytes pass as they are).
bool from_cp932(std::string_view sjis, std::string& out);

// Converts the source pages; every character that cannot be converted is an issue.
std::vector<streampage> encode_pages(const helpsource& src, std::vector<issue>& issues);
// Where the page would leave its screen, or hold what the viewer cannot show, as issues.
std::vector<issue> check_layout(const streampage& page);
// Screen columns a Shift-JIS text takes, escape sequences not counted.
int text_columns(std::string_view sjis);

std::string header_line(const streampage& page);
// The whole stream: every page in the given order, then "#End".
std::string make_stream(const std::vector<streampage>& pages);
// Reads a stream back into pages the way the viewer finds them; lines that are neither a header
// nor inside a page are skipped, a malformed header is an issue.
std::vector<streampage> parse_stream(std::string_view stream, std::vector<issue>& issues);

}  // namespace kob::help
