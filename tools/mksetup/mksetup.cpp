// mksetup: converts data/setup to kobsetup's definition stream and appends it to the program.
//   mksetup stream <source dir> <stream file>    write the stream (also KOBSETUP.DAT)
//   mksetup append <stream file> <program file>  put the stream and its trailer after the image
#include <cstdio>
#include <string>

#include "mkhelp/helpappend.h"
#include "mksetup/setupconv.h"
#include "setup/setupdata.h"

namespace {

int report(const std::vector<kob::help::issue>& issues) {
  for (const auto& i : issues) std::fprintf(stderr, "mksetup: %s: %s\n", i.where.c_str(), i.message.c_str());
  return issues.empty() ? 0 : 1;
}

int stream(const std::string& dir, const std::string& out) {
  std::vector<kob::help::issue> issues;
  std::string bytes = kob::setupconv::make_stream(kob::setupconv::read_dir(dir), issues);
  if (report(issues)) return 1;
  std::string err = kob::help::replace_file(out, bytes);
  return report(err.empty() ? std::vector<kob::help::issue>{} : std::vector<kob::help::issue>{{out, err}});
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "stream") return stream(argv[2], argv[3]);
  if (argc == 4 && std::string(argv[1]) == "append") {
    std::string err = kob::help::append_to_program(argv[2], argv[3], kob::setuptrailer_magic);
    return report(err.empty() ? std::vector<kob::help::issue>{}
                              : std::vector<kob::help::issue>{{argv[3], err}});
  }
  std::fprintf(stderr, "usage: mksetup stream <source dir> <stream file>\n"
                       "       mksetup append <stream file> <program file>\n");
  return 2;
}
