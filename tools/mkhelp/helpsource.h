// The help pages as written in data/help: UTF-8 text files of "@@" directives and body lines.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace kob::help {

// Source form, one or more pages per file:
//   @@ -- a comment line
//   @@ block NAME            lines reused by several pages, up to the next directive
//   @@ page N col C row R TITLE
//   body lines; "\e" stands for ESC and "\\" for a backslash
//   @@ insert NAME           the lines of a block, in a page or another block
// Inside a page or block a blank line is a blank body row; blank rows at the end of a page or
// block are dropped, so the blank line that separates two blocks in a file is not part of them.
struct srcpage {
  int number = 0;
  int col = 0;            // column offset: the body starts after this many columns
  int row = 0;            // 1-based screen row of the first body line
  std::string title;      // kept in the header line, never shown
  std::vector<std::string> lines;  // UTF-8, escapes already decoded
  std::string file;       // where the page was written, for messages
  int line = 0;
};

struct issue {
  std::string where;  // "file:line" or "page N"
  std::string message;
};

struct helpsource {
  std::vector<srcpage> pages;  // by page number
  std::vector<issue> issues;   // empty when every file read cleanly
};

// Reads every *.txt of a directory (in name order), resolves the inserts and sorts the pages.
helpsource read_help_dir(const std::string& dir);
// The same for texts given as (name, text) pairs.
helpsource read_help_texts(const std::vector<std::pair<std::string, std::string>>& files);

}  // namespace kob::help
