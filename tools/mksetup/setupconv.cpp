// Converting data/setup to the definition stream, with the checks that keep it readable.
#include "mksetup/setupconv.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "mkhelp/helpstream.h"
#include "setup/setupdata.h"

namespace kob::setupconv {

std::string make_stream(const std::vector<std::pair<std::string, std::string>>& files,
                        std::vector<help::issue>& issues) {
  std::string out;
  std::string last;
  bool first = true;
  for (const auto& [name, text] : files) {
    std::istringstream in(text);
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      std::string where = name + ":" + std::to_string(n);
      std::string sjis, why;
      if (!help::to_cp932(line, sjis, why)) {
        issues.push_back({where, why});
        continue;
      }
      if (sjis.size() + 2 > static_cast<size_t>(setupline_max))
        issues.push_back({where, "the line is longer than the reader takes at once"});
      if (first && sjis.find(setupdata_marker) == std::string::npos)
        issues.push_back({where, "the first line holds no revision marker"});
      first = false;
      out += sjis + "\r\n";
      if (!sjis.empty()) last = sjis;
    }
  }
  if (last != "#End") issues.push_back({"stream", "the last line is not #End"});
  return out;
}

std::vector<std::pair<std::string, std::string>> read_dir(const std::string& dir) {
  namespace fs = std::filesystem;
  std::vector<std::pair<std::string, std::string>> files;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec))
    if (e.is_regular_file() && e.path().extension() == ".txt") {
      std::ifstream in(e.path(), std::ios::binary);
      std::ostringstream s;
      s << in.rdbuf();
      files.emplace_back(e.path().filename().string(), s.str());
    }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace kob::setupconv
