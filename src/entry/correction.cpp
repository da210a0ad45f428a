// Correction of logged contacts: the record list, the simple correction and the record editor.
#include "entry/correction.h"

#include <cstdio>
#include <cstdlib>

#include "entry/fields.h"
#include "entry/logarea.h"
#include "entry/netrun.h"
#include "entry/loop.h"
#include "frame/dialog.h"
#include "frame/fkeyline.h"
#include "frame/idle.h"
#include "frame/kobhelp.h"
#include "frame/mousehook.h"
#include "logstore/bandtab.h"
#include "logstore/logfile.h"
#include "logstore/logline.h"
#include "term/conout.h"
#include "term/fep.h"
#include "term/helpview.h"
#include "term/keyin.h"
#include "term/lineedit.h"
#include "term/scrollsel.h"
#include "term/sjtext.h"
#include "term/windows.h"
#include "term/helppages.h"

namespace kob {
namespace {

constexpr const char* list_title = " 訂正局選択 ↑↓";
constexpr int list_col = 17;
constexpr int list_width = 45;
constexpr int list_keyset = 4;
constexpr int quick_keyset = 1;
constexpr int edit_keyset = 2;

// The correction status row's texts, where the entry's stand; the page letters are hidden.
constexpr const char* status_title = "【ＱＳＯデータ訂正】";
constexpr const char* status_rh = "　　ＲＨ";
constexpr uint8_t attr_yellow_text = 0xC1;

constexpr int tone = 2;  // the third character of an RST field

constexpr uint16_t edit_exits = exitkey::left | exitkey::right | exitkey::ret | exitkey::tab |
                                exitkey::esc | exitkey::home | exitkey::down | exitkey::up |
                                exitkey::rollup | exitkey::rolldown | exitkey::help;


// A record read by one of the correction's readers; a failure stops the program.
std::string readrecord(kobctx& k, logreader op, int n) {
  logtext t = logread(k.log, k.cfg, op, n);
  if (!t.ok()) fatal(k.way, t.error);
  return t.line;
}

std::string field_text(const logrec& r, int f) { return std::string(r.get(f)); }

// F2 or F3 a second time: the tone follows the mode.
void tone_by_mode(logrec& r, int f) {
  std::string s = field_text(r, f);
  if (static_cast<int>(s.size()) <= tone) s.resize(tone + 1, ' ');
  bool cw = r.get(f_mode).substr(0, 1) == "C";
  if (cw && s[tone] == ' ') s[tone] = '9';
  if (!cw && s[tone] != ' ') s[tone] = ' ';
  r.set(f, s);
}

void toggle_grid(logrec& r) { r.set(f_grid, r.get(f_grid).substr(0, 1) == "H" ? "      " : "HAMLOG"); }

void blank(logrec& r, const cfgdata& c, int f) { r.set(f, std::string(field_stored(c, f), ' ')); }

// A field stepped in place when the cursor is already there; what F1 to F10 and the clicks with
// a code of their own lead to.
struct editmove {
  int key;
  int field;
  void (*again)(logrec& r);
};
void tone_sent(logrec& r) { tone_by_mode(r, f_hisrst); }
void tone_rcvd(logrec& r) { tone_by_mode(r, f_myrst); }
constexpr editmove edit_moves[] = {
    {fskey::f(1), f_call, nullptr},      {fskey::f(2), f_hisrst, tone_sent}, {fskey::f(3), f_myrst, tone_rcvd},
    {fskey::f(4), f_rcvdno, nullptr},    {fskey::f(5), f_freq, freq_next},   {fskey::f(6), f_mode, mode_next},
    {fskey::f(7), f_name, nullptr},      {fskey::f(8), f_qth, nullptr},      {fskey::f(9), f_qsl, qsl_next},
    {fskey::f(10), f_csd, nullptr},      {mouse_code_hisrst, f_hisrst, tone_sent},    {mouse_code_myrst, f_myrst, tone_rcvd},
    {mouse_code_freq, f_freq, freq_next},       {mouse_code_mode, f_mode, mode_next},      {mouse_code_grid, f_grid, toggle_grid},
    {mouse_code_qsl, f_qsl, qsl_next},
};

struct editor {
  kobctx& k;
  corrstate& s;
  int n;
  logrec rec{};
  int field = 0;
  int cursor = 1;

  void show() { corr_show(k, rec, n); }

  int edit() {
    const cfgdata& c = k.cfg;
    const entryfield& ef = entry_form[field];
    fkey_set(k, edit_keyset);
    editsettings& set = k.t.editor.line;
    set.exitkeys = edit_exits | (ef.autoleave ? exitkey::past : 0);
    set.fkeyexits = fkeys_all;
    cursor_set(k.m, field_x(field), field_y(c, field));
    fkeyline(k);
    // Keys typed ahead stay, as in the entry form: a burst after a function key (F4 2 7 H F10
    // RETURN) reaches the fields it was typed for, in order.
    k.t.mouse.target = static_cast<int16_t>(mouse_target_entry + field);
    k.t.mouse.index = -1;
    std::string text = field_text(rec, field);
    int stored = field_stored(c, field), view = ef.shown;
    // The RST fields are edited with their tone, whatever the mode.
    int cls = field_class(c, field);
    if (cls == 0) fep_on(k.t);
    cursor_show(k.m, true);
    int key = lineedit(k.t, cls, stored, view, cursor, c.ic[std::abs(cls) & 3], text);
    if (cls == 0) fep_off(k.t);
    cursor_show(k.m, false);
    ltrim(text);
    rec.set(field, padcopy(text, stored));
    cursor = 1;
    return key;
  }

  // The keys that act by themselves; true when the edit is over.
  bool own_key(int key, bool shift, bool& done) {
    done = false;
    if (shift && s.step == corr_stepping && (key == key::down || key == key::up)) {
      s.step = key == key::down ? 1 : -1;
      return done = true;
    }
    if (key == key::esc) return done = true;
    if (key == fskey::home) return true;
    if (key == fskey::help && shift) {
      k.entrycalls->citypick(rec);
      show();
      return true;
    }
    if (key == fskey::help) {
      kob_helpmenu(k, helpno::corr_fields + field, {helpno::editkeys, helpno::corrkeys});
      return true;
    }
    if (key == fskey::f(13)) {
      for (int f : {f_name, f_code, f_qth}) blank(rec, k.cfg, f);
      k.entrycalls->user_lookup(rec);
      show();
      return true;
    }
    if (key == fskey::f(14)) {
      blank(rec, k.cfg, f_qth);
      k.entrycalls->qth_lookup(rec);
      show();
      return true;
    }
    return false;
  }

  void save() {
    if (logstatus st = logupdate(k.log, k.cfg, n, rec); !st.ok()) fatal(k.way, st.error);
    net_note(k, n);
    logarea_rewrite(k, n, logrec_toline(rec, k.cfg.mln));
  }

  // Any other key moves the cursor; true when RETURN in the CSD field saved the record.
  bool move(int key) {
    if (field == f_csd && key == key::ret) {
      char csd = rec.get(f_csd).empty() ? ' ' : rec.get(f_csd)[0];
      if (csd != 'C' && csd != 'S' && csd != 'D') return false;
      save();
      return true;
    }
    const entryfield& ef = entry_form[field];
    for (const editmove& m : edit_moves) {
      if (m.key != key) continue;
      if (field == m.field && m.again) {
        m.again(rec);
        show();
      }
      field = m.field;
      return false;
    }
    switch (key) {
      case key::down: field = ef.down; break;
      case key::up: field = ef.up; break;
      case key::ret: {
        int to = field_return(k.cfg, field);
        if (to != field_commit) field = to;
        break;
      }
      case key::right:
      case key::past: field = (field + 1) % entry_fields; break;
      case key::left:
        field = (field + entry_fields - 1) % entry_fields;
        cursor = field_stored(k.cfg, field);
        break;
      case mouse_code_code:
        if (field == f_code) {
          k.entrycalls->citypick(rec);
          show();
        }
        field = f_code;
        break;
      case mouse_code_field:
        if (k.t.mouse.index >= 0 && k.t.mouse.index < entry_fields) field = k.t.mouse.index;
        break;
      case code_mode430:
        mode430_next(rec);
        show();
        break;
      default: break;
    }
    if (field < 0) field = 0;
    return false;
  }
};

}  // namespace

std::string corr_format(int n, std::string_view line, int mln) {
  logrec r;
  logrec_fromline(line, r, mln);
  std::string csd(r.get(f_csd));
  char mark = csd.empty() ? ' ' : csd[0];
  char buf[96];
  std::snprintf(buf, sizeof buf, " %4d %.6s %.2s/%.2s %.2s:%.2s %.11s %.4s%.1s %c", n, r.get(f_call).data(),
                r.get(f_month).data(), r.get(f_day).data(), r.get(f_hour).data(), r.get(f_minute).data(),
                r.get(f_rcvdno).data(), r.get(f_freq).data(), r.get(f_mode).data(), mark);
  std::string out = buf;
  constexpr int call_at = 6;
  if (mark == 'D' && out.size() >= call_at + 6) out.replace(call_at, 6, "Delete");
  return out;
}

std::string corr_listline(kobctx& k, int n) {
  return corr_format(n, readrecord(k, logreader::corr_listline, n), k.cfg.mln);
}

void corr_show(kobctx& k, const logrec& r, int n) {
  cursor_show(k.m, false);
  int row = k.cfg.nop - 1;
  putstr_at(k.m, status_letters_col, row, page_letters, attr_black);
  for (int f = 0; f < entry_fields; ++f) {
    int shown = entry_form[f].shown;
    putstr_at(k.m, field_x(f), field_y(k.cfg, f), padcopy(sj_head(r.get(f), shown), shown), attr_white);
  }
  putstr_at(k.m, status_pg_col, row, status_rh, attr_yellow_text);
  putstr_at(k.m, status_no_col, row, "No.", attr_white);
  char num[16];
  std::snprintf(num, sizeof num, "%d", n);
  putstr_at(k.m, status_count_col, row, "     ", attr_white);
  putstr_at(k.m, status_count_col, row, num, attr_white);
  putstr_at(k.m, status_title_col, row, status_title, attr_yellow_text);
}

void getdat_dsp(kobctx& k, int n) {
  logrec r;
  logrec_fromline(readrecord(k, logreader::getdat_dsp, n), r, k.cfg.mln);
  corr_show(k, r, n);
}

void kobedit(kobctx& k, corrstate& s, int n) {
  editor e{k, s, n};
  logrec_fromline(readrecord(k, logreader::kobedit, n), e.rec, k.cfg.mln);
  e.show();
  for (;;) {
    int key = e.edit();
    bool shift = shiftstate(k.t, shiftbit::shift) != 0;
    bool done = false;
    if (e.own_key(key, shift, done)) {
      if (done) return;
      continue;
    }
    if (e.move(key)) return;
  }
}

void corr_select(kobctx& k, corrstate& s) {
  int count = k.log.logcount;
  if (count == 0) return;
  int height = k.cfg.listh + 1;
  // The title on the first row of the worked-before area, below the form the record is shown in.
  int row = k.cfg.hcp - 1;
  if (row + height > screen_rows) row = screen_rows - height;
  if (row < 0) row = 0;
  dialog_open(k, list_col, row, list_width, height, list_title);
  // Each use starts by showing the record under the bar, so the form never keeps a page of the
  // entry loop while the list is open.
  s.lastshown = 0;
  int start = count;
  for (;;) {
    fkey_set(k, list_keyset);
    k.m.gr.select(0, -1);
    const char ends[] = {static_cast<char>(key::esc), static_cast<char>(key::ctrl_c), '\0'};
    scrollsel_reset(k.t);
    scrollsel_keys(k.t, ends, "", "", "");
    scrollsel_keyfn(k.t, [&k](term& t, int key) {
      if (key == scroll_fskey + fskey::help) {
        kob_help(k, {helpno::lists, help_last});
        return 0;
      }
      return scroll_defaultkeys(t, key);
    });
    int item = scrollsel(
        k.t, [&k](int n) { return corr_listline(k, n); }, start, 1, count,
        [&k, &s] {
          if (k.t.scroll.current != s.lastshown) {
            getdat_dsp(k, k.t.scroll.current);
            s.lastshown = k.t.scroll.current;
          }
          idle_service(k);
          return 0;
        });
    scrollsel_reset(k.t);
    k.m.gr.select(1, -1);
    if (shiftstate(k.t, shiftbit::shift) || item < 1) break;
    start = item;
    kobedit(k, s, item);
    // After an edit left with ESC the form shows changes that were not saved: the record is
    // shown again from the file.
    s.lastshown = 0;
    if (shiftstate(k.t, shiftbit::shift)) break;
  }
  dialog_close(k);
  fkey_set(k, 0);
}

void corr_quick(kobctx& k, corrstate& s) {
  int count = k.log.logcount;
  if (count == 0) return;
  fkey_set(k, quick_keyset);
  text_save(k.t, 1, k.cfg.logtop - 1, 78, k.cfg.uzp - 1);
  int n = count;
  for (;;) {
    s.step = corr_stepping;
    kobedit(k, s, n);
    if (s.step != 1 && s.step != -1) break;
    n += s.step;
    if (n < 1) n = 1;
    if (n > count) n = count;
  }
  s.step = 0;
  text_restore(k.t, 0);
  tyokuzendsp(k);
  fkey_set(k, 0);
}

}  // namespace kob
