// RETURN in the CSD field: the contact is written to the log and the page starts afresh.
#include <string>

#include "entry/fields.h"
#include "entry/logarea.h"
#include "entry/loop.h"
#include "entry/pages.h"
#include "entry/netrun.h"
#include "entry/rigrun.h"
#include "frame/dialog.h"
#include "logstore/dupecheck.h"
#include "logstore/logfile.h"
#include "logstore/logline.h"
#include "term/keyin.h"
#include "term/waits.h"
#include "term/windows.h"

namespace kob {
namespace {

constexpr int cw_commit_memory = 9;

void fresh_page(kobctx& k) {
  page_new(k, k.entry.page);
  page_show(k);
  lookup_clear(k);
}

// The log holds LSZ= records: the contact stays on its page, and the operator reads why until
// a key is pressed.
void refuse_full(kobctx& k) {
  constexpr int width = 60;
  beep(k.m, 1);
  dialog_open(k, (screen_cols - width) / 2, k.t.win.choicerow - 2, width, 3, " ＫＯＢ ");
  win_print(k.t, msg_capacity);
  getkey(k.t);
  dialog_close(k);
}

}  // namespace

void commit(kobctx& k, bool shift, bool ctrl) {
  const cfgdata& c = k.cfg;
  int page = k.entry.page;
  logrec& r = k.pages[page];
  char csd = r.get(f_csd).empty() ? ' ' : r.get(f_csd)[0];
  if (csd == 'D') {
    undo_push(k, page);
    fresh_page(k);
    return;
  }
  if (field_blank(r.get(f_call)) || (csd != 'S' && csd != 'C')) return;
  if (!shift && csd == 'C') {
    csd_auto(k, r);
    if (r.get(f_csd) != "C") {
      page_show(k);
      goto_field(k, f_rcvdno);
      return;
    }
  }
  // Refused before anything is written or changed: a record past LSZ= would make the log one
  // that no start can load again.
  if (k.log.logcount >= k.log.capacity()) {
    refuse_full(k);
    return;
  }
  if (ctrl && k.frame.cwinput) k.entrycalls->cw_send(cw_commit_memory);
  if (c.dfa == 1) {
    logrec& d = k.pages[kobctx::defaults_page];
    for (int f : {f_freq, f_mode})
      if (!field_blank(r.get(f))) d.set(f, r.get(f));
  }
  if (c.tfg == 2) logstamp(2, r, k.m.clk.now());
  ++k.log.logcount;
  if (csd == 'S') r.set(f_sentno, std::string(field_stored(c, f_sentno), ' '));
  // Written, flushed and synced before anything of the page is given up.
  if (logstatus s = logappend(k.log, c, r); !s.ok()) fatal(k.way, s.error);
  rig_note_commit(k, k.log.logcount, r);
  net_note(k, k.log.logcount);
  logarea_add(k, k.log.logcount, logrec_toline(r, c.mln));
  fresh_page(k);
  k.entrycalls->rate_show();
}

}  // namespace kob
