// The HAMLOG append on F20, given only the parts of the run it uses and the frame's dialogs.
#include "frame/hamwire.h"

#include "frame/dialog.h"
#include "hamappend/hamappend.h"

namespace kob {

void hamappend_install(kobctx& k) {
  k.entrycalls.hamlog_menu = [](kobctx& c) {
    hamlink l;
    l.dialog_open = [&c](int col, int row, int w, int h, std::string_view title) {
      dialog_open(c, col, row, w, h, title);
    };
    l.dialog_close = [&c] { dialog_close(c); };
    hamlog_menu(c.t, c.cfg, c.log, c.way, l);
  };
}

}  // namespace kob
