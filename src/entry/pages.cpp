// The entry pages: made from the defaults, drawn, pushed to the undo stack; the call history.
#include "entry/pages.h"

#include <cstdio>
#include <cstring>

#include "entry/bandarea.h"
#include "entry/fields.h"
#include "entry/serial.h"
#include "logstore/bandtab.h"
#include "logstore/livescore.h"
#include "logstore/multkey.h"
#include "term/conout.h"
#include "term/sjtext.h"

namespace kob {
namespace {

// The entry status row's texts (their columns are in frame/entryform.h).
constexpr int status_count_width = 5;
constexpr const char* status_title = "【ＱＳＯデータ入力】";
constexpr int status_title_width = 20;
constexpr const char* dupe_word = "重複";
constexpr const char* status_pg = "ＰＧ　Ｈ";
// Written over the date and time fields when TFG=2 stamps them at the commit.
constexpr const char* autotime_note = "終了時自動設定";
constexpr int autotime_col = 12;

constexpr int tone = 2;  // the third character of an RST field

// "120×45=5400"; the score alone when the three do not fit; nothing before the first point.
std::string score_text(const livetotal& t) {
  if (t.total.points == 0) return {};
  std::string all = std::to_string(t.total.points) + "×" + std::to_string(t.total.mults) + "=" + std::to_string(t.score);
  return static_cast<int>(all.size()) <= status_score_width ? all : "=" + std::to_string(t.score);
}

// "14MHz 120局 45ﾏﾙﾁ": the current page's band as the live score counts it.
void band_show(kobctx& k) {
  int band = bandcode(k.pages[k.entry.page].get(f_freq));
  const bandscore& b = k.log.live.bands[static_cast<size_t>(band)];
  std::string text;
  if (band > 0 && b.qsos > 0)
    text = std::string(bandname(band)) + "MHz " + std::to_string(b.qsos) + "局 " + std::to_string(b.mults) + "ﾏﾙﾁ";
  putstr_at(k.m, title_band_col, k.cfg.ttp - 1, padcopy(text, title_band_width), attr_cyan);
}

void status_show(kobctx& k) {
  int row = k.cfg.nop - 1;
  putstr_at(k.m, status_no_col, row, "No.", attr_white);
  char num[16];
  std::snprintf(num, sizeof num, "%-*d", status_count_width, k.log.logcount + 1);
  putstr_at(k.m, status_count_col, row, num, attr_white);
  putstr_at(k.m, status_score_col, row, padcopy(score_text(live_total(k.log.live)), status_score_width), attr_cyan);
  if (!k.rig.link) band_show(k);
  marks_draw(k);
  for (int p = 0; p < entry_pages; ++p) {
    uint8_t attr = p == k.entry.page ? attr_reverse_white
                   : field_blank(k.pages[p].get(f_call)) ? attr_black
                                                         : attr_white;
    putstr_at(k.m, status_letters_col + 2 * p, row, page_letter(k, p), attr);
  }
  putstr_at(k.m, status_pg_col, row, status_pg, attr_yellow);
}

void blank_tone(logrec& r, int f) {
  std::string s(r.get(f));
  if (static_cast<int>(s.size()) > tone) {
    s[tone] = ' ';
    r.set(f, s);
  }
}

}  // namespace

void marks_draw(kobctx& k) {
  int row = k.cfg.nop - 1;
  if (!k.marks.dupe && !k.marks.newmult) {
    putstr_at(k.m, status_title_col, row, status_title, attr_white);
    return;
  }
  // Each word in its mark's colour, reversed so it reads without colour and without blink.
  std::string mult = rtrimmed(k.cfg.nmw);
  int width = (k.marks.dupe ? 4 : 0) + (k.marks.dupe && k.marks.newmult ? 1 : 0) +
              (k.marks.newmult ? static_cast<int>(mult.size()) : 0);
  putstr_at(k.m, status_title_col, row, std::string(status_title_width, ' '), attr_white);
  int col = status_title_col + (status_title_width - width) / 2;
  if (k.marks.dupe) {
    putstr_at(k.m, col, row, dupe_word, static_cast<uint8_t>(k.cfg.hcd | attrbit::reverse));
    col += 5;
  }
  if (k.marks.newmult) putstr_at(k.m, col, row, mult, static_cast<uint8_t>(k.cfg.man | attrbit::reverse));
}

std::string_view page_letter(const kobctx& k, int page) {
  std::string_view all = page_letters;
  if (k.frame.pageletters.size() >= 2 * entry_pages) all = k.frame.pageletters;
  return all.substr(2 * page, 2);
}

bool field_blank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

void page_new(kobctx& k, int page) {
  k.pages[page] = k.pages[kobctx::defaults_page];
  k.entry.slot[page] = k.entry.slot[kobctx::defaults_page];
  k.entry.slot[page].fresh = 1;
  if (page < entry_pages) k.prefilled[page] = 0;
  serial_apply(k.pages, page, k.log.logcount, k.cfg.mln);
}

void page_show(kobctx& k) {
  // The page's fields are drawn in white: a new-multiplier colour is gone with its word.
  k.marks.newmult = false;
  status_show(k);
  logrec& r = k.pages[k.entry.page];
  if (r.get(f_mode).substr(0, 2) != "CW") {
    blank_tone(r, f_hisrst);
    blank_tone(r, f_myrst);
  }
  for (int f = 0; f < entry_fields; ++f) {
    int shown = entry_form[f].shown;
    uint8_t attr = (k.prefilled[k.entry.page] >> f & 1) != 0 ? attr_cyan : attr_white;
    putstr_at(k.m, field_x(f), field_y(k.cfg, f), padcopy(sj_head(r.get(f), shown), shown), attr);
  }
  if (k.cfg.tfg == 2) putstr_at(k.m, autotime_col, field_y(k.cfg, f_year), autotime_note, attr_cyan);
}

void lookup_clear(kobctx& k) {
  const cfgdata& c = k.cfg;
  k.marks.dupe = false;
  marks_draw(k);
  if (c.hch > 0) fill_char(k.m, 0, c.hcp - 1, screen_cols - 1, c.hcp + c.hch - 2, ' ');
  if (c.uzp > c.hap) fill_char(k.m, 0, c.hap - 1, screen_cols - 1, c.uzp - 2, ' ');
  fill_char(k.m, 0, c.uzp - 1, screen_cols - 1, c.uzp - 1, ' ');
  bandarea_release(k);
}

void undo_push(kobctx& k, int page) {
  if (field_blank(k.pages[page].get(f_call))) return;
  auto& u = k.entry.undo;
  for (int i = 0; i + 1 < undo_depth; ++i) u[i] = u[i + 1];
  u[undo_depth - 1] = undoentry{k.pages[page], k.entry.slot[page]};
}

void history_add(kobctx& k, std::string_view call) {
  std::string six = padcopy(call, history_call);
  // A blank call is no call to pick again.
  if (field_blank(six)) return;
  auto& h = k.entry.history;
  for (const historycall& c : h)
    if (std::memcmp(c.data(), six.data(), history_call) == 0) return;
  for (int i = history_depth - 1; i > 0; --i) h[i] = h[i - 1];
  std::memcpy(h[0].data(), six.data(), history_call);
  h[0][history_call] = '\0';
}

void csd_auto(kobctx& k, logrec& r) {
  const cfgdata& c = k.cfg;
  const char* csd = "C";
  if (field_blank(r.get(f_call)))
    csd = "D";
  else if (field_blank(r.get(f_rcvdno)) && c.ccc != 0 && !mmd_fromcall(c.mmd))
    csd = "S";
  r.set(f_csd, csd);
}

}  // namespace kob
