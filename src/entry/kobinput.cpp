// The entry loop: each pass edits one field, then the key is a command or leaves the field.
#include "entry/kobinput.h"

#include <cstdlib>
#include <string>

#include "entry/bandarea.h"
#include "entry/fields.h"
#include "entry/loop.h"
#include "entry/numbers.h"
#include "entry/pagelookup.h"
#include "entry/pages.h"
#include "entry/worked.h"
#include "frame/fkeyline.h"
#include "frame/mousehook.h"
#include "logstore/logline.h"
#include "term/conout.h"
#include "term/fep.h"
#include "term/keyin.h"
#include "term/lineedit.h"
#include "term/sjtext.h"

namespace kob {
namespace {

constexpr uint16_t field_exits = exitkey::left | exitkey::right | exitkey::ret | exitkey::tab |
                                 exitkey::esc | exitkey::home | exitkey::down | exitkey::up |
                                 exitkey::rollup | exitkey::rolldown | exitkey::help |
                                 exitkey::ctrl_c;

bool clicked(const kobctx& k, const entrypass& p, int field) {
  return p.key == mouse_code_field && k.t.mouse.index == field;
}

void portable_left(kobctx& k, const entrypass& p) {
  logrec& r = k.pages[k.entry.page];
  if (p.key == key::ret && p.held(shiftbit::shift)) {
    // Taken from the defaults entry, which no setting fills: the fields become blank.
    const logrec& d = k.pages[kobctx::defaults_page];
    for (int f : {f_code, f_grid, f_qth}) r.set(f, d.get(f));
  } else if (p.key != key::left && !clicked(k, p, f_call)) {
    page_lookup(k);
  } else {
    return;
  }
  page_show(k);
  newmult_show(k, r, multform::call);
}

void call_left(kobctx& k, const entrypass& p) {
  logrec& r = k.pages[k.entry.page];
  page_lookup_forget(k);
  history_add(k, r.get(f_call));
  worked_show(k, logrec_toline(r, k.cfg.mln));
  // The call's earlier QSOs take the HAMLOG area from the band map; without any it is the map's.
  if (k.entrycalls->hamlog_lookup(r) > 0) bandarea_hold(k, areaholder::hamlog);
  else bandarea_release(k);
  page_prefill(k);
  logstamp(k.cfg.tfg, r, k.m.clk.now());
  csd_auto(k, r);
  page_show(k);
  newmult_show(k, r, multform::call);
  rules_show(k, r, multform::call);
  bool to_portable = p.key == key::ret || p.key == key::right || p.key == key::past ||
                     clicked(k, p, f_portable) || p.key == mouse_code_page;
  if (!to_portable) portable_left(k, p);
}

void rcvd_left(kobctx& k) {
  logrec& r = k.pages[k.entry.page];
  csd_auto(k, r);
  code_from_mult(k, r);
  page_show(k);
  newmult_show(k, r, multform::rcvd);
  rules_show(k, r, multform::rcvd);
}

void code_left(kobctx& k) {
  k.entrycalls->qth_lookup(k.pages[k.entry.page]);
  page_show(k);
}

// Edits the current field; returns what ended the edit.
entrypass edit_field(kobctx& k) {
  const cfgdata& c = k.cfg;
  int page = k.entry.page;
  pagestate& st = k.entry.slot[page];
  if (st.field < 0 || st.field >= entry_fields) st.field = 0;
  int f = st.field;
  const entryfield& ef = entry_form[f];

  editsettings& set = k.t.editor.line;
  set.exitkeys = field_exits | (ef.autoleave ? exitkey::past : 0) |
                 (cw_on(c) ? exitkey::shift_home : 0);
  set.fkeyexits = fkeys_all;
  set.ctrlexits = 1u << key::ctrl_p | 1u << key::ctrl_r | 1u << key::ctrl_b | 1u << key::ctrl_f;
  logrec& r = k.pages[page];
  if (f == f_call)
    set.changed = [&k, &r](std::string_view typed) {
      if (k.entrycalls->call_typed(r, typed)) bandarea_hold(k, areaholder::partial);
    };
  cursor_set(k.m, field_x(f), field_y(c, f));
  fkeyline(k);
  // Keys typed ahead stay: a fast operator's burst (or a paste) arrives before the field opens,
  // and the field it was typed for takes it in order.
  tone_set(k);
  k.t.mouse.target = static_cast<int16_t>(mouse_target_entry + f);
  // What a click found lasts for its own pass only: HOME or F18 typed later must not open the
  // memo form on a clicked row or run the clock command of an earlier click.
  k.t.mouse.index = -1;

  std::string text(r.get(f));
  int cursor = k.entry.cursor_after ? static_cast<int>(rtrimmed(text).size()) + 1 : 1;
  int stored = field_stored(c, f), width = stored, view = ef.shown;
  // Outside CW the tone cannot be typed: the RST fields take two characters.
  if ((f == f_hisrst || f == f_myrst) && r.get(f_mode).substr(0, 1) != "C") width = view = 2;
  int cls = field_class(c, f);
  uint8_t colour = c.ic[std::abs(cls) & 3];
  if (cls == 0) fep_on(k.t);
  cursor_set(k.m, field_x(f), field_y(c, f));
  cursor_show(k.m, true);
  std::string before = text;
  k.formup = true;
  int key = lineedit(k.t, cls, width, view, cursor, colour, text);
  k.formup = false;
  // Edited, or passed through: the operator has seen what the history filled in.
  k.prefilled[page] &= ~(1u << f);
  if (cls == 0) fep_off(k.t);
  // The other editors share these settings: CTRL bytes and the call's checks are this loop's.
  set.ctrlexits = 0;
  set.changed = nullptr;
  if (f == f_call) {
    k.entrycalls->call_done();
    bandarea_partial_done(k);
  }

  cursor_show(k.m, false);
  fkeyline(k);
  ltrim(text);
  text = padcopy(text, stored);
  if (text != padcopy(before, stored)) st.fresh = 0;
  r.set(f, text);
  k.entry.cursor_after = false;

  entrypass p;
  p.field = f;
  p.key = key;
  p.shift = shiftstate(k.t, shiftbit::shift | shiftbit::ctrl);
  return p;
}

}  // namespace

void goto_field(kobctx& k, int field) {
  k.entry.slot[k.entry.page].field = static_cast<int16_t>(field < 0 ? 0 : field);
}

void field_left(kobctx& k, const entrypass& p) {
  switch (p.field) {
    case f_call: call_left(k, p); break;
    case f_portable: portable_left(k, p); break;
    case f_rcvdno: rcvd_left(k); break;
    case f_code: code_left(k); break;
    case f_csd:
      if (p.key == key::ret) commit(k, p.held(shiftbit::shift), p.held(shiftbit::ctrl));
      break;
    default: break;
  }
}

void field_move(kobctx& k, const entrypass& p) {
  const entryfield& ef = entry_form[p.field];
  switch (p.key) {
    case key::down: goto_field(k, ef.down); break;
    case key::up: goto_field(k, ef.up); break;
    case key::ret: {
      int to = field_return(k.cfg, p.field);
      if (to != field_commit) goto_field(k, to);
      break;
    }
    case key::right:
    case key::past: goto_field(k, (p.field + 1) % entry_fields); break;
    case key::left:
      goto_field(k, (p.field + entry_fields - 1) % entry_fields);
      k.entry.cursor_after = true;
      break;
    case mouse_code_field:
      if (k.t.mouse.index >= 0 && k.t.mouse.index < entry_fields) goto_field(k, k.t.mouse.index);
      break;
    default: break;
  }
}

void kobinput(kobctx& k) {
  if (!cw_on(k.cfg)) k.frame.cwinput = 0;
  if (k.entry.page < 0 || k.entry.page >= entry_pages) k.entry.page = 0;
  k.frame.keyset = 0;
  page_new(k, k.entry.page);
  page_show(k);
  lookup_clear(k);
  k.entrycalls->rate_show();
  k.entry.cursor_after = false;
  for (;;) {
    entrypass p = edit_field(k);
    if (k.frame.cwinput) {
      if (k.entrycalls->cw_key(p.key)) continue;
      // F1 to F10 belong to the keyer in CW input mode and do not move the cursor.
      if (p.key >= 'a' && p.key <= 'j') continue;
    }
    if (!entry_command(k, p)) {
      field_left(k, p);
      field_move(k, p);
    }
    if (p.done) return;
  }
}

}  // namespace kob
