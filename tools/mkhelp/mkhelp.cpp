// mkhelp: converts data/help to the Shift-JIS help stream and appends it to the logger's file.
//   mkhelp stream <source dir> <stream file>    write the stream (the help file KOB.HLP)
//   mkhelp append <stream file> <program file>  put the stream and its trailer after the image
#include <cstdio>
#include <string>

#include "mkhelp/helpappend.h"
#include "mkhelp/helpsource.h"
#include "mkhelp/helpstream.h"

namespace {

int report(const std::vector<kob::help::issue>& issues) {
  for (const auto& i : issues) std::fprintf(stderr, "mkhelp: %s: %s\n", i.where.c_str(), i.message.c_str());
  return issues.empty() ? 0 : 1;
}

int stream(const std::string& dir, const std::string& out) {
  using namespace kob::help;
  helpsource src = read_help_dir(dir);
  std::vector<issue> issues = src.issues;
  auto pages = encode_pages(src, issues);
  // A page that would break the stream for the viewer (a body line taken for a header, a line
  // too long to read) stops the build; how a page fits its screen is the help check's business.
  for (const auto& p : pages)
    for (const auto& l : p.lines)
      if ((!l.empty() && l[0] == '#') || l.size() + line_end.size() > size_t(line_max))
        issues.push_back({"page " + std::to_string(p.number), "a body line breaks the stream"});
  if (report(issues)) return 1;
  for (const auto& p : pages)
    for (const auto& i : check_layout(p))
      std::fprintf(stderr, "mkhelp: warning: %s: %s\n", i.where.c_str(), i.message.c_str());
  std::string bytes = make_stream(pages);
  std::string err = kob::help::replace_file(out, bytes);
  return report(err.empty() ? std::vector<kob::help::issue>{} : std::vector<kob::help::issue>{{out, err}});
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "stream") return stream(argv[2], argv[3]);
  if (argc == 4 && std::string(argv[1]) == "append") {
    std::string err = kob::help::append_to_program(argv[2], argv[3]);
    return report(err.empty() ? std::vector<kob::help::issue>{}
                              : std::vector<kob::help::issue>{{argv[3], err}});
  }
  std::fprintf(stderr, "usage: mkhelp stream <source dir> <stream file>\n"
                       "       mkhelp append <stream file> <program file>\n");
  return 2;
}
