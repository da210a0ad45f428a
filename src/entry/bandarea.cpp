// The band map on the HAMLOG area's rows: a heading, then the spots down the columns.
#include "entry/bandarea.h"

#include <cstdio>
#include <string>

#include "entry/bandmap.h"
#include "entry/kobctx.h"
#include "entry/pages.h"
#include "logstore/bandtab.h"
#include "term/conout.h"
#include "term/sjtext.h"

namespace kob {
namespace {

constexpr int area_col = 1;
constexpr int area_columns = 3;  // cells side by side: 3 x 26 of the 78 columns

// Taken when the map is drawn and again at each idle pass, where the two are compared; the radio's
// frequency is 0 without a rig link.
bandarea::look look_now(const kobctx& k) {
  bandarea::look l;
  l.spots = k.cluster.feed.spots.version();
  l.band = bandcode(k.pages[static_cast<size_t>(k.entry.page)].get(f_freq));
  l.hz = k.rig.link ? k.rig.link->status().hz : 0;
  l.logcount = k.log.logcount;
  return l;
}

}  // namespace

void bandarea_show(kobctx& k) {
  const cfgdata& c = k.cfg;
  int top = c.hap - 1, height = hamlog_rows(c);
  bandarea& a = k.cluster.area;
  // Recorded before the height check, so an area with no rows counts as drawn and the idle work
  // doesn't retry it at every pass.
  a.shown = look_now(k);
  a.drawn = true;
  a.drawn_ms = k.m.clk.monotonic_ms();
  if (height < 1) return;
  fill_char(k.m, 0, top, screen_cols - 1, top + height - 1, ' ');
  fill_attr(k.m, 0, top, screen_cols - 1, top + height - 1, attr_white);
  std::vector<const spotentry*> spots = k.cluster.feed.spots.band(a.shown.band);
  // A single row goes to spots, not the heading, so rows below is at least 1 and can safely
  // divide.
  int head = height >= 2 ? 1 : 0;
  if (head) {
    char text[96];
    std::snprintf(text, sizeof text, "バンドマップ %sMHz %d局%s%s", std::string(bandname(a.shown.band)).c_str(),
                  static_cast<int>(spots.size()), a.shown.hz > 0 ? "  無線機 " : "",
                  a.shown.hz > 0 ? spot_khztext(a.shown.hz).c_str() : "");
    putstr_at(k.m, area_col, top, text, attr_cyan);
  }
  int rows = height - head;
  auto cells = static_cast<size_t>(rows * area_columns);
  std::vector<bandmaprow> shown =
      bandmap_cells(spots, a.shown.hz, cells, [&k](const spotentry& e) { return bandmap_mark(k, e); });
  for (size_t i = 0; i < shown.size(); ++i) {
    // Fills down, then across: with 5 rows, cell 7 lands in the second column (7 / 5 = 1), third
    // row (7 % 5 = 2). The division must come before the multiplication.
    int col = area_col + static_cast<int>(i) / rows * bandcell_width;
    int row = top + head + static_cast<int>(i) % rows;
    putstr_at(k.m, col, row, padcopy(shown[i].text, bandcell_width), bandmap_attr(shown[i]));
  }
  if (shown.empty() && head) putstr_at(k.m, area_col + 2, top + 1, bandmap_nospots, attr_yellow);
}

void bandarea_toggle(kobctx& k) {
  bandarea& a = k.cluster.area;
  a.on = !a.on;
  a.holder = areaholder::none;
  a.drawn = false;
  if (a.on) return;
  // The area's usual content: the page's call looked up again.
  logrec& page = k.pages[static_cast<size_t>(k.entry.page)];
  if (k.entrycalls->hamlog_lookup(page) > 0) a.holder = areaholder::hamlog;
}

void bandarea_hold(kobctx& k, areaholder h) {
  // Any holder but none keeps the idle work from drawing.
  k.cluster.area.holder = h;
  // The other content overwrote the map, so it must be redrawn on release even if its look is
  // unchanged.
  k.cluster.area.drawn = false;
}

void bandarea_release(kobctx& k) { bandarea_hold(k, areaholder::none); }

void bandarea_partial_done(kobctx& k) {
  // A HAMLOG result that has since taken the area keeps it.
  if (k.cluster.area.holder == areaholder::partial) bandarea_release(k);
}

// Clearing drawn also skips the wait for new spots, so the next idle pass redraws at once if the
// area is free.
void bandarea_changed(kobctx& k) { k.cluster.area.drawn = false; }

void bandarea_idle(kobctx& k) {
  const bandarea& a = k.cluster.area;
  if (!a.on || a.holder != areaholder::none || !k.formup) return;
  bandarea::look now = look_now(k);
  if (a.drawn && now == a.shown) return;
  // The old look with the current spot version equals now only when nothing but spots changed. A
  // spot 100 ms after the last draw waits until 250 ms; a retuned radio redraws at once.
  bandarea::look spotsonly = a.shown;
  spotsonly.spots = now.spots;
  if (a.drawn && spotsonly == now && k.m.clk.monotonic_ms() - a.drawn_ms < bandarea_spot_ms) return;
  bandarea_show(k);
}

}  // namespace kob
