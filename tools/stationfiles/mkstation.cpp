// Writes lookup files shaped like HAMLOG's and the operators' own.
//   mkstation demo <directory> <code list directory>
//   mkstation hamlog <directory> <records>
//   mkstation userlist <file> <records>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "stationfiles/demostation.h"

using namespace kob::stationfiles;

int main(int argc, char** argv) {
  std::string what = argc > 1 ? argv[1] : "";
  bool ok = false;
  if (what == "demo" && argc == 4) {
    ok = demo_write(argv[2], argv[3]);
  } else if (what == "hamlog" && argc == 4) {
    ok = hamlog_write(argv[2], demo_qsos(std::atoi(argv[3])));
  } else if (what == "userlist" && argc == 4) {
    std::vector<liststation> s;
    int n = std::atoi(argv[3]);
    for (int i = 0; i < n; ++i) {
      char call[8];
      std::snprintf(call, sizeof call, "J%c%d%c%c%c", 'A' + i % 26, i / 26 % 10, 'A' + i / 260 % 26,
                    'A' + i / 6760 % 26, 'A' + i / 175760 % 26);
      s.push_back({call, "NAME", "1001", "QTH", ""});
    }
    ok = file_write(argv[2], userlist_text("user list", s));
  } else {
    std::fprintf(stderr,
                 "usage: mkstation demo <dir> <code list dir> | hamlog <dir> <records> | "
                 "userlist <file> <records>\n");
    return 2;
  }
  if (!ok) std::fprintf(stderr, "mkstation: writing failed\n");
  return ok ? 0 : 1;
}
