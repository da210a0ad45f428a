// The output screens in the entry loop's hook slots, each given only the parts of the run it uses.
#include "logger/outwire.h"

#include "frame/dialog.h"
#include "frame/fkeyline.h"
#include "frame/idle.h"
#include "logger/exportwire.h"
#include "output/logmake.h"
#include "output/multlist.h"

namespace kob {

outlink frame_outlink(kobctx& k) {
  outlink l;
  l.dialog_open = [&k](int col, int row, int w, int h, std::string_view title) {
    dialog_open(k, col, row, w, h, title);
  };
  l.dialog_close = [&k] { dialog_close(k); };
  l.fkey_set = [&k](int set) { fkey_set(k, set); };
  l.idle = [&k] { idle_service(k); };
  l.exports = [&k](exportkind kind) { export_menu(k, kind); };
  if (k.net.link) l.station = k.net.link->settings().station;
  return l;
}

void output_install(kobctx& k) {
  k.entrycalls.multlist = [&k] { multlist(k.cfg, k.log, k.t, frame_outlink(k)); };
  k.entrycalls.jarllog = [&k] { logmake(k.cfg, k.log, k.t, k.out, frame_outlink(k), k.way); };
}

}  // namespace kob
