// Writes lookup files shaped like HAMLOG's and the operators' own.
//   mkstation demo <directory> <code list directory>
//   mkstation hamlog <directory> <records>
//   mkstation userlist <file> <records>
//   mkstation seeds <directory>          first inputs of the lookup fuzz targets, one folder each
#include <cstdio>
#include <cstdlib>
#include <string>

#include <filesystem>

#include "stationfiles/codelist.h"
#include "stationfiles/demostation.h"

using namespace kob::stationfiles;

namespace {

bool seeds(const std::string& dir) {
  namespace fs = std::filesystem;
  auto put = [&](const std::string& target, const std::string& name, const std::string& bytes) {
    fs::create_directories(dir + "/" + target);
    return file_write(dir + "/" + target + "/" + name, bytes);
  };
  std::string tmp = dir + "/.work";
  fs::create_directories(tmp);
  bool ok = hamlog_write(tmp, demo_qsos(12), {}, {6, 3, "CALLS"});
  std::string dbs = file_read(tmp + "/HAMLOG.DBS"), dbr = file_read(tmp + "/HAMLOG.DBR"),
              ndx = file_read(tmp + "/CALL.NDX");
  std::vector<codeplace> places{{"10", "TOKYO", '1', '8', "\x82\xc6"},
                                {"1001", "CITY", '1', '4', "\x82\xc6"},
                                {"10002", "COUNTY", '1', '6', "\x82\xc6"}};
  ok = ok && codetable_write(tmp, places, 2);
  std::string allja = file_read(tmp + "/ALLJA.DAT"), code = file_read(tmp + "/CODE.NDX"),
              fhed = file_read(tmp + "/FHED.NDX");
  std::vector<liststation> list{{"JA1ABC", "NAME", "1001", "QTH", ""},
                                {"JA3AAA", "NAME2", "25", "OSAKA", "MORE"}};
  ok = ok && put("ndx_fuzz", "call", ndx) && put("ndx_fuzz", "fhed", fhed) &&
       put("hamlog_fuzz", "dbs", std::string(1, '\0') + dbs) &&
       put("hamlog_fuzz", "dbr", std::string(1, '\1') + dbr) &&
       put("hamlog_fuzz", "ndx", std::string(1, '\2') + ndx) &&
       put("allja_fuzz", "allja", std::string(1, '\0') + allja) &&
       put("allja_fuzz", "code", std::string(1, '\1') + code) &&
       put("allja_fuzz", "fhed", std::string(1, '\2') + fhed) &&
       put("userlist_fuzz", "text", std::string(1, '\0') + userlist_text("3list", list)) &&
       put("userlist_fuzz", "binary", std::string(1, '\0') + userlist_binary("list", list)) &&
       put("userlist_fuzz", "textindex", std::string(1, '\1') + std::string(64, '\xff')) &&
       put("userlist_fuzz", "binaryindex", std::string(1, '\3') + std::string(64, '\0')) &&
       put("ems_fuzz", "plain", std::string(1, '\0') + ems_plain("EMS", list)) &&
       put("ems_fuzz", "binary", std::string(1, '\0') + ems_binary("EMS", list));
  fs::remove_all(tmp);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  std::string what = argc > 1 ? argv[1] : "";
  bool ok = false;
  if (what == "demo" && argc == 4) {
    ok = demo_write(argv[2], argv[3]);
  } else if (what == "hamlog" && argc == 4) {
    ok = hamlog_write(argv[2], demo_qsos(std::atoi(argv[3])));
  } else if (what == "seeds" && argc == 3) {
    ok = seeds(argv[2]);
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
