// The contest definitions as written in data/setup (UTF-8) turned into kobsetup's Shift-JIS stream.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "mkhelp/helpsource.h"

namespace kob::setupconv {

// The files' texts in name order make the stream: each line converted to CP932 and ended with
// CR LF. A character CP932 cannot hold, a line the reader would cut (over 127 bytes with its line
// end), a first line without the revision marker or a stream that does not end with "#End" is an
// issue.
std::string make_stream(const std::vector<std::pair<std::string, std::string>>& files,
                        std::vector<help::issue>& issues);
// The *.txt files of a directory in name order, read whole.
std::vector<std::pair<std::string, std::string>> read_dir(const std::string& dir);

}  // namespace kob::setupconv
