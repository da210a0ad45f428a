// Band and mode from the radio into the page, and the radio's frequency on the title row.
#include "entry/rigfollow.h"

#include <cstdio>

#include "entry/fields.h"
#include "entry/kobctx.h"
#include "entry/numbers.h"
#include "entry/pages.h"
#include "entry/worked.h"
#include "frame/entryform.h"
#include "logstore/logline.h"
#include "rig/rigmap.h"
#include "term/conout.h"
#include "term/sjtext.h"

namespace kob {
namespace {

constexpr uint8_t attr_red = 0x41;
constexpr const char* rig_down_text = "RIG 応答なし";

// A field the radio may set: nothing typed into it for this contact. On a page just made
// (or blanked) that holds whatever it has; later the field must still hold what it held while
// the page was fresh or what the radio put there since, or, when the link saw the page only
// later (a page of the resume file), what the defaults entry gave it.
bool rig_may_set(const kobctx& k, const std::string& owned, int page, int f) {
  if (k.entry.slot[page].fresh) return true;
  std::string_view now = k.pages[page].get(f);
  if (!owned.empty()) return now == owned;
  return now == k.pages[kobctx::defaults_page].get(f);
}

void field_redraw(kobctx& k, int f) {
  int shown = entry_form[f].shown;
  putstr_at(k.m, field_x(f), field_y(k.cfg, f),
            padcopy(sj_head(k.pages[k.entry.page].get(f), shown), shown), attr_white);
}

}  // namespace

std::string rig_titletext(const rigstatus& st) {
  if (!st.up) return rig_down_text;
  char buf[40];
  std::snprintf(buf, sizeof buf, "%9.2fkHz %s", static_cast<double>(st.hz) / 1000.0,
                st.mode.substr(0, 6).c_str());
  return buf;
}

void rig_follow(kobctx& k, rigfollow& rf, const rigstatus& st) {
  if (st.changes != rf.seen) {
    rf.seen = st.changes;
    putstr_at(k.m, title_band_col, k.cfg.ttp - 1, padcopy(rig_titletext(st), title_band_width),
              st.up ? attr_cyan : attr_red);
  }
  if (!st.up) return;
  int page = k.entry.page;
  if (page < 0 || page >= entry_pages) return;
  logrec& r = k.pages[page];
  rigfollow::owned& own = rf.page[page];
  // Whatever a fresh page holds is the radio's to change: the page defaults, or the radio's own
  // band, which must still count as the radio's once the call makes the page no longer fresh.
  if (k.entry.slot[page].fresh) own = {std::string(r.get(f_freq)), std::string(r.get(f_mode))};
  const int editing = k.entry.slot[page].field;
  bool changed = false;
  auto follow = [&](int f, std::string_view text, std::string& owned) {
    if (text.empty() || editing == f) return;
    std::string want = padcopy(text, field_stored(k.cfg, f));
    if (r.get(f) == want || !rig_may_set(k, owned, page, f)) return;
    r.set(f, want);
    owned = want;
    field_redraw(k, f);
    changed = true;
  };
  follow(f_freq, rigband_text(st.hz), own.freq);
  follow(f_mode, rigmode_text(st.mode), own.mode);
  // The RST shown is the one that will be logged: 59 in a phone mode, 599 in CW. A field being
  // edited keeps the editor's text; the next field's edit sets its tone.
  if (changed && editing != f_hisrst && editing != f_myrst && tone_fix(r)) {
    field_redraw(k, f_hisrst);
    field_redraw(k, f_myrst);
  }
  if (!changed || field_blank(r.get(f_call))) return;
  // The new band or mode changes what counts as a dupe and as a new multiplier.
  worked_show(k, logrec_toline(r, k.cfg.mln));
  newmult_show(k, r, multform::call);
}

}  // namespace kob
