// The entry loop's commands: one table row per key, function key and mouse code.
#include <string>

#include "entry/bandarea.h"
#include "entry/bandmap.h"
#include "entry/fields.h"
#include "entry/logarea.h"
#include "entry/loop.h"
#include "entry/pagelookup.h"
#include "entry/pages.h"
#include "frame/kobhelp.h"
#include "frame/mousehook.h"
#include "logstore/bandtab.h"
#include "logstore/logline.h"
#include "term/choice.h"
#include "term/helpview.h"
#include "term/keyin.h"
#include "term/waits.h"
#include "term/helppages.h"

namespace kob {
namespace {

enum class needshift { any, held, free };

struct entrycmd {
  int key;
  needshift shift;
  int field;    // only in this field; -1 in any
  bool leaves;  // the field just left is processed first, as when moving
  void (*act)(kobctx& k, entrypass& p);
};

logrec& page_of(kobctx& k) { return k.pages[k.entry.page]; }

void show_cleared(kobctx& k) {
  page_show(k);
  lookup_clear(k);
}

void switch_page(kobctx& k, int page) {
  k.entry.page = static_cast<int16_t>((page % entry_pages + entry_pages) % entry_pages);
  show_cleared(k);
}

static_assert(helpno::fields == entry_fields, "a field menu for each field of the entry form");

constexpr const char* exit_title = "ＫＯＢ を終了します";
constexpr const char* exit_choices =
    "  \e[42m1\e[m  レジュームデータを保存してから終了します。\n"
    "  \e[43m2\e[m        ﾉﾉ          保存せずに終了します。\n"
    "  \e[46m3\e[m  終了を中止します。";
constexpr int exit_width = 50;
constexpr int exit_rows = 4;

void stop(kobctx& k, entrypass& p) {
  // Dialogs go into drawing bank 0, as dialog_open puts them.
  k.m.gr.select(0, -1);
  int choice = choicebox(k.t, exit_title, exit_choices, exit_width, exit_rows, helpno::exit);
  k.m.gr.select(1, -1);
  if (choice == 1) k.frame.resume = 1;
  if (choice == 1 || choice == 2) p.done = true;
}

void tab(kobctx& k, entrypass&) {
  undo_push(k, k.entry.page);
  page_new(k, k.entry.page);
  show_cleared(k);
}

void undo_list(kobctx& k, entrypass&) { undo_select(k, k.entry.page); }

void simple_correction(kobctx& k, entrypass&) { k.entrycalls->simple_correction(); }

void memo(kobctx& k, entrypass&) {
  int page = k.entrycalls->memo_form();
  if (shiftstate(k.t, shiftbit::shift) && page >= 0 && page < entry_pages) switch_page(k, page);
}

// The field's page is a menu offering the line-editing keys (1) and the keys of the input mode
// (2: page 2, or 3 in CW input mode); any other key ends it.
void help(kobctx& k, entrypass& p) {
  bool cw = k.frame.cwinput != 0;
  kob_helpmenu(k, helpno::field_menu(cw, p.field), {helpno::editkeys, cw ? helpno::cwkeys : helpno::inputkeys});
}

void citypick(kobctx& k, entrypass&) {
  k.entrycalls->citypick(page_of(k));
  page_show(k);
}

// The edit goes on after the text typed so far.
void partial_toggle(kobctx& k, entrypass&) {
  k.entrycalls->partial_toggle();
  if (k.cfg.pck == 1) bandarea_release(k);  // the check blanked the HAMLOG area
  k.entry.cursor_after = true;
}

void bandarea_key(kobctx& k, entrypass&) {
  bandarea_toggle(k);
  k.entry.cursor_after = true;
}

void bandmap(kobctx& k, entrypass&) {
  bandmap_screen(k, [&k] { kob_help(k, {helpno::bandmap, help_last}); });
}

void rate_window(kobctx& k, entrypass&) {
  k.entrycalls->rate_window();
  k.entry.cursor_after = true;
}

void rolldown(kobctx& k, entrypass&) { switch_page(k, k.entry.page + 1); }
void rollup(kobctx& k, entrypass&) { switch_page(k, k.entry.page - 1); }
void cwmode(kobctx& k, entrypass&) { k.frame.cwinput = k.frame.cwinput ? 0 : 1; }

// F1 to F10 and the clicks that stand for them: to the field; some step the field when the
// cursor is already there.
template <int field, void (*again)(kobctx&) = nullptr>
void to_field(kobctx& k, entrypass& p) {
  if constexpr (again != nullptr) {
    if (p.field == field) {
      again(k);
      page_show(k);
    }
  }
  goto_field(k, field);
}
void step_freq(kobctx& k) { freq_next(page_of(k)); }
void step_mode(kobctx& k) { mode_next(page_of(k)); }
void step_qsl(kobctx& k) { qsl_next(page_of(k)); }
void pick_city(kobctx& k) { k.entrycalls->citypick(page_of(k)); }
// A field beginning with "H" becomes blank, any other "HAMLOG".
void toggle_grid(kobctx& k) {
  logrec& r = page_of(k);
  r.set(f_grid, r.get(f_grid).substr(0, 1) == "H" ? "      " : "HAMLOG");
}

void defaults_screen(kobctx& k, entrypass&) {
  k.entrycalls->defaults_screen();
  page_show(k);
}

void stamp_now(kobctx& k, entrypass&) {
  logstamp(1, page_of(k), k.m.clk.now());
  page_show(k);
  beep(k.m, 1);
}

void blank(logrec& r, const cfgdata& c, int f) { r.set(f, std::string(field_stored(c, f), ' ')); }

// The fields are blanked first: a lookup that finds nothing leaves them blank.
void user_again(kobctx& k, entrypass&) {
  for (int f : {f_name, f_code, f_qth}) blank(page_of(k), k.cfg, f);
  page_lookup(k);
  page_show(k);
}

void qth_again(kobctx& k, entrypass&) {
  blank(page_of(k), k.cfg, f_qth);
  k.entrycalls->qth_lookup(page_of(k));
  page_show(k);
}

void correction(kobctx& k, entrypass&) {
  k.entrycalls->correction();
  page_show(k);
  tyokuzendsp(k);
  k.entrycalls->rate_show();
}

void pack(kobctx& k, entrypass&) {
  k.entrycalls->pack();
  k.entrycalls->rate_show();
}
void multlist(kobctx& k, entrypass&) { k.entrycalls->multlist(); }
void shell(kobctx& k, entrypass&) { k.entrycalls->shell(); }
void jarllog(kobctx& k, entrypass&) {
  if (k.log.logcount >= 1) k.entrycalls->jarllog();
}
void hamlog_menu(kobctx& k, entrypass&) { k.entrycalls->hamlog_menu(); }

void page_click(kobctx& k, entrypass&) { switch_page(k, k.t.mouse.index); }

void mode430(kobctx& k, entrypass&) {
  mode430_next(page_of(k));
  page_show(k);
}

using ns = needshift;

// The first row that matches the key, the SHIFT state and the field is the command.
constexpr entrycmd commands[] = {
    {key::ctrl_c, ns::any, -1, false, stop},
    {key::tab, ns::any, -1, false, tab},
    {key::down, ns::held, f_call, false, undo_list},
    {key::up, ns::held, -1, false, simple_correction},
    {fskey::home, ns::any, -1, false, memo},
    {fskey::help, ns::free, -1, false, help},
    {fskey::help, ns::held, -1, false, citypick},
    {fskey::rolldown, ns::any, -1, false, rolldown},
    {fskey::rollup, ns::any, -1, false, rollup},
    {fskey::shifthome, ns::any, -1, false, cwmode},
    {key::ctrl_p, ns::any, -1, false, partial_toggle},
    {key::ctrl_r, ns::any, -1, false, rate_window},
    {key::ctrl_b, ns::any, -1, true, bandmap},
    {key::ctrl_f, ns::any, -1, false, bandarea_key},
    {fskey::f(1), ns::any, -1, true, to_field<f_call>},
    {fskey::f(2), ns::any, -1, true, to_field<f_hisrst>},
    {fskey::f(3), ns::any, -1, true, to_field<f_myrst>},
    {fskey::f(4), ns::any, -1, true, to_field<f_rcvdno>},
    {fskey::f(5), ns::any, -1, true, to_field<f_freq, step_freq>},
    {fskey::f(6), ns::any, -1, true, to_field<f_mode, step_mode>},
    {fskey::f(7), ns::any, -1, true, to_field<f_name>},
    {fskey::f(8), ns::any, -1, true, to_field<f_qth>},
    {fskey::f(9), ns::any, -1, true, to_field<f_qsl, step_qsl>},
    {fskey::f(10), ns::any, -1, true, to_field<f_csd>},
    {fskey::f(11), ns::any, -1, false, defaults_screen},
    {fskey::f(12), ns::any, -1, false, stamp_now},
    {fskey::f(13), ns::any, -1, false, user_again},
    {fskey::f(14), ns::any, -1, false, qth_again},
    {fskey::f(15), ns::any, -1, false, correction},
    {fskey::f(16), ns::any, -1, false, pack},
    {fskey::f(17), ns::any, -1, false, multlist},
    {fskey::f(18), ns::any, -1, false, shell},
    {fskey::f(19), ns::any, -1, false, jarllog},
    {fskey::f(20), ns::any, -1, false, hamlog_menu},
    {mouse_code_page, ns::any, -1, true, page_click},
    {mouse_code_hisrst, ns::any, -1, true, to_field<f_hisrst>},
    {mouse_code_myrst, ns::any, -1, true, to_field<f_myrst>},
    {mouse_code_freq, ns::any, -1, true, to_field<f_freq, step_freq>},
    {mouse_code_mode, ns::any, -1, true, to_field<f_mode, step_mode>},
    {mouse_code_code, ns::any, -1, true, to_field<f_code, pick_city>},
    {mouse_code_grid, ns::any, -1, true, to_field<f_grid, toggle_grid>},
    {mouse_code_qsl, ns::any, -1, true, to_field<f_qsl, step_qsl>},
    {code_mode430, ns::any, -1, false, mode430},
};

bool matches(const entrycmd& c, const entrypass& p) {
  if (c.key != p.key) return false;
  if (c.field >= 0 && c.field != p.field) return false;
  bool shift = p.held(shiftbit::shift);
  return c.shift == ns::any || (c.shift == ns::held) == shift;
}

}  // namespace

bool entry_command(kobctx& k, entrypass& p) {
  for (const entrycmd& c : commands) {
    if (!matches(c, p)) continue;
    if (c.leaves) field_left(k, p);
    c.act(k, p);
    // The log, the page or the band may be another now: the map in the HAMLOG area follows.
    bandarea_changed(k);
    return true;
  }
  return false;
}

}  // namespace kob
