// Drawing what the log store found: the worked-before lines in their colours, the new-multiplier field.
#include "entry/worked.h"

#include "cfg/cfgkeys.h"
#include "entry/fields.h"
#include "entry/pages.h"
#include "platform/textscreen.h"
#include "term/conout.h"
#include "term/waits.h"

namespace kob {
namespace {

constexpr int refused_colour = 2;  // red

uint8_t workedattr(const cfgdata& c, workedkind kind) {
  switch (kind) {
    case workedkind::nocontest: return c.hcs;
    case workedkind::dupe: return static_cast<uint8_t>(c.hcd | attrbit::visible | attrbit::blink);
    case workedkind::otherband: break;
  }
  return c.hce;
}

}  // namespace

void worked_show(kobctx& k, std::string_view line) {
  const cfgdata& c = k.cfg;
  if (c.hch < 1) return;
  int top = c.hcp - 1;
  int bottom = top + c.hch - 1;
  fill_char(k.m, 0, top, screen_cols - 1, bottom, ' ');
  workedlist found = logfind(k.log, c, line);
  k.marks.dupe = false;
  for (const workedline& w : found.lines) {
    if (w.kind == workedkind::dupe) k.marks.dupe = true;
    if (w.kind == workedkind::dupe && c.dbz == 1) beep(k.m, 2);
    scroll_up(k.m, 0, top, screen_cols - 1, bottom, 0);
    putstr_at(k.m, 1, bottom, w.text, workedattr(c, w.kind));
  }
  if (!found.ok()) fatal(k.way, found.error);
}

void rules_show(kobctx& k, const logrec& page, multform form) {
  const cfgdata& c = k.cfg;
  exchverdict v = page_verdict(c, page);
  if (v.period && form == multform::rcvd) v = exch_check(c.rules.exch, page.get(f_rcvdno));
  if (v.ok) return;
  uint8_t red = cfg_colour(refused_colour, false);
  if (!v.period) {
    int x = field_x(f_rcvdno), y = field_y(c, f_rcvdno);
    fill_attr(k.m, x, y, x + entry_form[f_rcvdno].shown - 1, y, red);
  }
  if (c.hch < 1) return;
  int top = c.hcp - 1, bottom = top + c.hch - 1;
  scroll_up(k.m, 0, top, screen_cols - 1, bottom, 0);
  putstr_at(k.m, 1, bottom, v.why, red);
}

void newmult_show(kobctx& k, const logrec& page, multform form) {
  const cfgdata& c = k.cfg;
  if (!newmult_check(k.log, c, page, form)) return;
  int f = form == multform::call ? f_call : f_rcvdno;
  int x = field_x(f), y = field_y(c, f);
  fill_attr(k.m, x, y, x + entry_form[f].shown - 1, y, c.man);
  k.marks.newmult = true;
  marks_draw(k);
  if (c.nbz == 1) beep(k.m, 1);
}

}  // namespace kob
