// The HAMLOG append on F20, given only the parts of the run it uses and the frame's dialogs.
#include "logger/hamwire.h"

#include "frame/dialog.h"
#include "hamappend/hamappend.h"

namespace kob {

void hamappend_install(kobctx& k) {
  k.entrycalls.hamlog_menu = [&k] {
    hamlink l;
    l.dialog_open = [&k](int col, int row, int w, int h, std::string_view title) {
      dialog_open(k, col, row, w, h, title);
    };
    l.dialog_close = [&k] { dialog_close(k); };
    hamlog_menu(k.t, k.cfg, k.log, k.way, l);
  };
}

}  // namespace kob
