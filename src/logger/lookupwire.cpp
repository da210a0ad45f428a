// The station lookup in the entry loop's hook slots, each given only the parts of the run it uses.
#include "logger/lookupwire.h"

#include "entry/fields.h"
#include "frame/dialog.h"
#include "frame/fkeyline.h"
#include "frame/idle.h"
#include "frame/kobhelp.h"
#include "term/helpview.h"
#include "lookup/citysel.h"

namespace kob {
namespace {

constexpr int blank_keyset = 4;

cityui frame_cityui(kobctx& k) {
  cityui ui;
  ui.open = [&k](int col, int row, int w, int h, std::string_view title) {
    dialog_open(k, col, row, w, h, title);
  };
  ui.close = [&k] { dialog_close(k); };
  ui.idle = [&k] { idle_service(k); };
  ui.help = [&k](int page) { kob_help(k, {page, help_last}); };
  auto before = std::make_shared<int16_t>(0);
  ui.keyline = [&k, before](bool blank) {
    if (blank) {
      *before = k.frame.keyset;
      fkey_set(k, blank_keyset);
    } else {
      fkey_set(k, *before);
    }
  };
  return ui;
}

}  // namespace

std::shared_ptr<lookupstate> lookup_install(kobctx& k) {
  auto ls = std::make_shared<lookupstate>();
  lookup_init(*ls, k.cfg, k.m);
  k.entrycalls.hamlog_lookup = [ls, &c = k](logrec& r) {
    hamlog_lookup(ls->ham, ls->ndx, c.cfg, c.m, r);
  };
  k.entrycalls.user_lookup = [ls, &c = k](logrec& r) {
    userlookup(ls->users, ls->code, ls->ndx, c.cfg, c.m, r, true);
  };
  k.entrycalls.qth_lookup = [ls, &c = k](logrec& r) { qth_from_code(ls->code, ls->ndx, c.m.env, r); };
  k.entrycalls.citypick = [ls, &c = k](logrec& r) {
    citypick(ls->code, ls->ndx, c.cfg, c.t, frame_cityui(c), r, field_x(f_code), field_y(c.cfg, f_code));
  };
  return ls;
}

}  // namespace kob
