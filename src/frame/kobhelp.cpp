// The logger's help in the full-screen layout.
#include "frame/kobhelp.h"

#include "frame/fkeyline.h"
#include "frame/screenframe.h"
#include "platform/dospath.h"
#include "term/conout.h"
#include "term/helpstream.h"
#include "term/helpview.h"

namespace kob {

int kob_help(kobctx& k, const std::vector<int>& pages) {
  layout_switch(k, 1);
  graphics_show(k.m, false);
  std::string source = help_source(k.progpath, dos_progdir(k.m.env, k.progpath));
  int result = helpview(k.t, source, help_header, pages);
  graphics_show(k.m, true);
  layout_switch(k, 0);
  esc_out(k.m, "\x1b[>5h");
  fkeyline(k);
  return result;
}

}  // namespace kob
