// The logger on the real terminal: the devices, the exit path that puts the terminal back, the run.
#include "frame/kobmain.h"

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "frame/startup.h"
#include "platform/keydecoder.h"
#include "platform/printer.h"
#include "platform/realdevices.h"
#include "platform/sjis.h"
#include "platform/termdisplay.h"
#include "platform/tty.h"

namespace kob {
namespace {

// Asks the terminal whether it speaks the kitty keyboard protocol; the answer comes within a
// round trip or not at all.
bool kitty_answers(tty& t, keydecoder& kbd) {
  t.write("\x1b[?u");
  for (int waited = 0; waited < 200 && !kbd.kitty_flags(); waited += 10) {
    t.readbyte(0);
    kbd.pump();
    if (!kbd.kitty_flags()) ::usleep(10000);
  }
  return kbd.kitty_flags().has_value();
}

void print_to_shell(const std::string& sjis) {
  std::string text = sjis_to_utf8(sjis);
  if (!text.empty() && text.back() != '\n') text += '\n';
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

}  // namespace

int kobmain(int argc, char** argv) {
  tty t;
  if (t.start() < 0) {
    // Literals are Shift-JIS; the shell reads UTF-8.
    std::fputs(sjis_to_utf8("KOB: 端末から起動してください。\n").c_str(), stderr);
    return 1;
  }
  sysenv env;
  realclock clk;
  bellbuzzer bz(t);
  keydecoder kbd(t, bz);
  termmouse mse(kbd, t);
  termdisplay disp(t, clk, term_renderopts(env, t.ambiguous()));
  machine m(devices{kbd, mse, clk, bz, disp, env});
  disp.attach(m.scr, m.gr);
  clk.on_wait = [&disp] { disp.refresh(); };

  kobctx k(m);
  std::unique_ptr<printerports> printers = real_printerports();
  k.out.prt.ports = printers.get();
  termcaps caps;
  caps.colours = colours_from_env(env);
  caps.answers_queries = t.answered();
  caps.keyboard_protocol = kitty_answers(t, kbd);
  try {
    kob_startup(k, argc, argv, caps);
    k.way.status = kob_run(k);
  } catch (const leaving&) {
    // fatal has set the message and the status; everything on the way has been destroyed.
  }
  try {
    exitpath(k);
  } catch (const leaving&) {
    // A fatal error inside the exit path ends it there; the terminal is still restored below.
  }
  disp.flush();
  t.stop();
  print_to_shell(k.way.message);
  return k.way.status;
}

}  // namespace kob
