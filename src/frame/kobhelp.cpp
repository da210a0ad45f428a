// The logger's help in the full-screen layout.
#include "frame/kobhelp.h"

#include "frame/fkeyline.h"
#include "frame/screenframe.h"
#include "platform/dospath.h"
#include "term/conout.h"
#include "term/helpstream.h"
#include "term/helpview.h"

namespace kob {

namespace {

template <class F>
int fullscreen(framectx& k, const F& show) {
  layout_switch(k, 1);
  graphics_show(k.m, false);
  esc_out(k.m, "\x1b[>5h");
  std::string source = help_source(k.progpath, dos_datadir(k.m.env, k.progpath, helpfile_name));
  int result = show(source);
  graphics_show(k.m, true);
  layout_switch(k, 0);
  esc_out(k.m, "\x1b[>5h");
  fkeyline(k);
  return result;
}

}  // namespace

int kob_help(framectx& k, const std::vector<int>& pages) {
  return fullscreen(k, [&](const std::string& source) { return helpview(k.t, source, help_header, pages); });
}

int kob_helpmenu(framectx& k, int menupage, const std::vector<int>& subpages) {
  return fullscreen(
      k, [&](const std::string& source) { return helpmenu(k.t, source, help_header, menupage, subpages); });
}

}  // namespace kob
