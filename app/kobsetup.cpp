// kobsetup's entry point: the real terminal under the terminal layer, the run, the terminal put back.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "platform/fileio.h"
#include "platform/realterm.h"
#include "platform/sjis.h"
#include "setup/setupmain.h"
#include "term/term.h"

namespace {

// __DATE__ ("Jan  4 2003") as 2003-01-04.
std::string builddate() {
  static constexpr const char* months = "JanFebMarAprMayJunJulAugSepOctNovDec";
  const char* d = __DATE__;
  int month = static_cast<int>((std::strstr(months, std::string(d, 3).c_str()) - months) / 3) + 1;
  char out[32];
  std::snprintf(out, sizeof out, "%.4s-%02d-%02d", d + 7, month, std::atoi(d + 4));
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace kob;
  file_limit_as_error();
  std::unique_ptr<realterm> rt = realterm::open();
  if (!rt) {
    std::fputs(sjis_to_utf8("KOBSETUP: 端末から起動してください。\n").c_str(), stderr);
    return 1;
  }
  machine& m = rt->mach();

  term tm(m);
  wayout way;
  // Special keys come as FS and a letter, the arrows as single codes, for the whole run.
  m.kbd.keytable(true);
  setupstate s(tm, way);
  s.builddate = builddate();
  try {
    way.status = setup_main(s, argc, argv);
  } catch (const leaving& l) {
    way.status = l.status;
  }
  rt->restore();
  if (!way.message.empty()) print_to_shell(way.message);
  return way.status;
}
