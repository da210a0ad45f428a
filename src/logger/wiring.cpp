// Each slot of the logger's parts calls its subsystem with the narrow parts of the run it uses.
#include "logger/wiring.h"

#include "cw/cw.h"
#include "entry/clusterrun.h"
#include "entry/defaults.h"
#include "entry/fields.h"
#include "entry/netrun.h"
#include "entry/pack.h"
#include "entry/pages.h"
#include "entry/rigrun.h"
#include "entry/shell.h"
#include "frame/fkeyline.h"
#include "frame/idle.h"
#include "frame/kobhelp.h"
#include "frame/mousehook.h"
#include "hamappend/hamappend.h"
#include "aids/rate.h"
#include "aids/ratewin.h"
#include "term/helppages.h"
#include "term/sjtext.h"
#include "logger/framelinks.h"
#include "output/logmake.h"
#include "output/multlist.h"
#include "term/helpview.h"
#include "term/mouse.h"

namespace kob {
namespace {

logrec& current_page(kobctx& k) { return k.pages[static_cast<size_t>(k.entry.page)]; }

}  // namespace

int kobparts::hamlog_lookup(logrec& r) { return kob::hamlog_lookup(lookup.ham, lookup.ndx, k.cfg, k.m, r); }
void kobparts::user_lookup(logrec& r) {
  userlookup(lookup.users, lookup.code, lookup.ndx, k.cfg, k.m, r, true);
}
void kobparts::qth_lookup(logrec& r) { qth_from_code(lookup.code, lookup.ndx, k.m.env, r); }
void kobparts::citypick(logrec& r) {
  kob::citypick(lookup.code, lookup.ndx, k.cfg, k.t, frame_cityui(k), r, field_x(f_code), field_y(k.cfg, f_code));
}

bool kobparts::call_typed(const logrec& r, std::string_view typed) {
  kob::partial_show(aids, k.log, k.cfg, k.m, typed, r);
  return aids.drawn && k.cfg.pck == 1;
}
void kobparts::call_done() { kob::partial_done(aids, k.cfg, k.m); }
unsigned kobparts::prefill(logrec& r) {
  unsigned filled = chf_prefill(history, k.cfg, r);
  // HAMLOG's database knows the names of twenty years of contacts where the history has none.
  if (field_blank(r.get(f_name)) && k.cfg.chh == 1)
    if (std::string name = kob::hamlog_name(lookup.ham, lookup.ndx, k.m, r.get(f_call)); !name.empty()) {
      r.set(f_name, padcopy(name, field_stored(k.cfg, f_name)));
      filled |= 1u << f_name;
    }
  return filled;
}
std::string kobparts::history_exch(std::string_view call) const { return chf_exch(history, call); }
void kobparts::partial_toggle() { kob::partial_toggle(aids, k.cfg, k.m); }
void kobparts::rate_show() { kob::rate_show(k.log, k.cfg, k.m); }
void kobparts::rate_window() {
  kob::rate_window(k.t, k.log, k.cfg, [this] { kob_help(k, {helpno::rate, help_last}); });
}

void kobparts::defaults_screen() {
  kob::defaults_screen(k);
  // The memories may have new labels: the CW input mode's key line is built from them.
  cwlink l = cw_parts(k);
  cw_keylabels(l);
}
void kobparts::correction() { corr_select(k, corr); }
void kobparts::simple_correction() { corr_quick(k, corr); }
void kobparts::pack() { kob::pack(k); }
void kobparts::multlist() { kob::multlist(k.cfg, k.log, k.t, frame_outlink(k)); }
void kobparts::shell() {
  kob::shell(k, child, [this](bool on) { on ? hooks_install(k) : hooks_remove(k); });
}
void kobparts::jarllog() { logmake(k.cfg, k.log, k.t, k.out, frame_outlink(k), k.way); }
void kobparts::hamlog_menu() { kob::hamlog_menu(k.t, k.cfg, k.log, k.way, frame_hamlink(k)); }
int kobparts::memo_form() { return kob::memo_form(k, memo); }

bool kobparts::cw_key(int key) {
  cwlink l = cw_parts(k);
  return cw_fkey(l, current_page(k), key) != 0;
}
void kobparts::cw_send(int memory) {
  if (memory < 1 || memory > 9) return;
  cwlink l = cw_parts(k);
  cw_sendmem(l, current_page(k), k.cfg.rmem[static_cast<size_t>(memory - 1)]);
}

void kobparts::each_second() {
  cwlink l = cw_parts(k);
  cw_second(l);
}
void kobparts::each_minute() {
  cwlog_stamp(k.cw.log, k.cfg, k.m.clk.now());
  // The rate row is the entry form's: not over a screen opened from it.
  if (k.formup) rate_show();
}
// Each runs in every key wait, the editors' too; the rig and the network do nothing without a link.
void kobparts::each_pass() {
  cwlink l = cw_parts(k);
  cw_receive(l);
  rig_idle(k);
  net_idle(k);
  cluster_idle(k);
}

void kobparts::labels_changed(bool redraw) {
  fkey_cwline(k, k.cw.keylabels);
  if (redraw) fkeyline(k);
}
void kobparts::keyset(int set) { fkey_set(k, set); }

kobparts& kob_plug(kobctx& k, std::unique_ptr<kobparts> parts) {
  kobparts& p = *parts;
  k.frame.work = &p;
  k.cw.screen = &p;
  k.entrycalls = std::move(parts);
  return p;
}

kobparts& kob_wire(kobctx& k, childrunner& child) { return kob_plug(k, std::make_unique<kobparts>(k, child)); }

void hooks_install(kobctx& k) {
  if (k.frame.hooks) return;
  k.t.hooks.edit = [&k] { return mouse_hook(k); };
  k.t.hooks.idle = [&k] { idle_service(k); };
  k.t.mouse.tracking = [&k] { mouse_tracking(k); };
  k.t.win.showhelp = [&k](int page) { kob_help(k, {page, help_last}); };
  k.frame.hooks = true;
  k.m.con.write("\x1b[>5h\x1b[>1h\x1b[>3l");
}

void hooks_remove(kobctx& k) {
  if (!k.frame.hooks) return;
  k.t.hooks.idle = nullptr;
  k.t.hooks.edit = nullptr;
  k.t.mouse.tracking = nullptr;
  k.frame.hooks = false;
  clock_blank(k);
  k.m.con.write("\x1b[>5l\x1b[>1l\x1b[>3l");
}

}  // namespace kob
