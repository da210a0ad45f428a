// kobsetup's entry point: the real terminal under the terminal layer, the run, the terminal put back.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/keydecoder.h"
#include "platform/realdevices.h"
#include "platform/sjis.h"
#include "platform/termdisplay.h"
#include "platform/tty.h"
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

void print_to_shell(const std::string& sjis) {
  std::string text = kob::sjis_to_utf8(sjis);
  if (text.empty()) return;
  if (text.back() != '\n') text += '\n';
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace kob;
  tty t;
  if (t.start() < 0) {
    std::fputs(sjis_to_utf8("KOBSETUP: 端末から起動してください。\n").c_str(), stderr);
    return 1;
  }
  sysenv env;
  realclock clk(env);
  bellbuzzer bz(t);
  keydecoder kbd(t, bz);
  termmouse mse(kbd, t);
  termdisplay disp(t, clk, term_renderopts(env, t.ambiguous()));
  machine m(devices{kbd, mse, clk, bz, disp, env});
  disp.attach(m.scr, m.gr);
  clk.on_wait = [&disp] { disp.refresh(); };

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
  disp.flush();
  t.stop();
  print_to_shell(way.message);
  return way.status;
}
