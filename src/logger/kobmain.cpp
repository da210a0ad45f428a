// The logger on the real terminal: the run, then the exit path and the terminal put back, once.
#include "logger/kobmain.h"

#include <cstdio>
#include <memory>

#include "cw/cwdevices.h"
#include "logger/cmdline.h"
#include "logger/exportwire.h"
#include "logger/startup.h"
#include "logger/station.h"
#include "platform/fileio.h"
#include "platform/printer.h"
#include "platform/realdevices.h"
#include "platform/realterm.h"
#include "platform/sjis.h"

namespace kob {

int kobmain(int argc, char** argv) {
  file_limit_as_error();
  // The commands for scripts (an export, the version, the help) need no terminal.
  if (const clicommand* c = cli_asked(argc, argv)) return c->run(argc, argv);
  // An installed logger keeps its station in the operator's own directory, made on the first start.
  if (stationready r = station_prepare(sysenv(), argc > 0 ? argv[0] : "kob", station_runsetup); !r.go)
    return r.status;
  std::unique_ptr<realterm> rt = realterm::open();
  if (!rt) {
    // Literals are Shift-JIS; the shell reads UTF-8.
    std::fputs(sjis_to_utf8("KOB: 端末から起動してください。\n").c_str(), stderr);
    return 1;
  }
  kobctx k(rt->mach());
  std::unique_ptr<printerports> printers = real_printerports();
  k.out.prt.ports = printers.get();
  k.cw.dev = cw_realdevices(rt->mach().env, rt->tone());
  termcaps caps = rt->probe();
  try {
    kob_startup(k, rt->child(), argc, argv, caps);
    k.way.status = kob_run(k);
  } catch (const leaving&) {
    // fatal has set the message and the status; everything on the way has been destroyed.
  }
  try {
    exitpath(k);
  } catch (const leaving&) {
    // A fatal error inside the exit path ends it there; the terminal is still put back below.
  }
  rt->restore();
  print_to_shell(k.way.message);
  return k.way.status;
}

}  // namespace kob
