// The band map over the entry screen, drawn again whenever the spot table changes.
#include "entry/bandmap.h"

#include <cstdio>

#include "cfg/callpack.h"
#include "cluster/spotmode.h"
#include "entry/clusterwin.h"
#include "entry/kobctx.h"
#include "entry/numbers.h"
#include "entry/pages.h"
#include "logstore/bandtab.h"
#include "logstore/dupecheck.h"
#include "logstore/multkey.h"
#include "rig/rigmap.h"
#include "term/conout.h"
#include "term/keyin.h"
#include "term/sjtext.h"
#include "term/windows.h"

namespace kob {
namespace {

constexpr int rowwidth = 78;
constexpr int first_row = 2;
constexpr int map_rows = screen_rows - 4;  // the heading, the key row and the function-key line
constexpr uint8_t attr_red = 0x41, attr_reverse = 0xE5;
constexpr int console_ins = 0x12;  // INS as the console sends it without the program's key table

bool dupe_on(const dupeentry& e, uint32_t call, int band) {
  return e.call() == call && (e.band() & ~band_cwflag) == band && e.flag() == dupeflag::counts;
}

int64_t radio_hz(const kobctx& k) { return k.rig.link ? k.rig.link->status().hz : 0; }

// The spot onto the current page: its call; the radio to its frequency and mode, which the page
// then follows; or, with no radio, the band and the mode into the page itself.
void take(kobctx& k, const spotentry& e) {
  logrec& page = k.pages[static_cast<size_t>(k.entry.page)];
  page.set(f_call, e.s.call);
  spotmode mode = spot_mode(e.s.comment, e.s.hz);
  if (k.rig.link && k.rig.link->status().up) {
    k.rig.link->tune(e.s.hz, mode.rig);
    return;
  }
  page.set(f_freq, rigband_text(e.s.hz));
  if (!mode.found()) return;
  page.set(f_mode, mode.log);
  tone_fix(page);  // 599 in CW, 59 in a phone mode
}

// INS: the page's call onto the map at the radio's frequency, for search and pounce: a station
// heard but not yet worked is found again on the map.
void mark_own(kobctx& k, int band) {
  std::string call = rtrimmed(k.pages[static_cast<size_t>(k.entry.page)].get(f_call));
  int64_t hz = radio_hz(k);
  if (call.empty() || hz <= 0 || bandcode(rigband_text(hz)) != band) return;
  spot s;
  s.call = call;
  s.hz = hz;
  s.spotter = "(own)";
  k.cluster.feed.spots.add(s, static_cast<int64_t>(k.m.clk.monotonic_ms() / 1000), true);
}

}  // namespace

uint8_t bandmap_attr(const bandmaprow& r) {
  if (r.picked) return attr_reverse;
  return r.mark == spotmark::dupe ? attr_blue : r.mark == spotmark::newmult ? attr_red : attr_white;
}

spotmark bandmap_mark(const kobctx& k, const spotentry& e) {
  uint32_t call = callpack(e.s.call);
  for (int n = 0; n < k.log.logcount && n < static_cast<int>(k.log.dupetable.size()); ++n)
    if (dupe_on(k.log.dupetable[static_cast<size_t>(n)], call, e.band)) return spotmark::dupe;
  for (const peerrec& p : k.log.peers)
    if (dupe_on(p.entry, call, e.band)) return spotmark::dupe;
  std::string rcvd = mmd_fromcall(k.cfg.mmd) ? std::string() : k.entrycalls->history_exch(e.s.call);
  return newmult_spot(k.log, k.cfg, e.s.call, rcvd, e.band) ? spotmark::newmult : spotmark::none;
}

void bandmap_screen(kobctx& k, const std::function<void()>& help) {
  machine& m = k.m;
  term& t = k.t;
  int band = bandcode(k.pages[static_cast<size_t>(k.entry.page)].get(f_freq));
  text_save(t, 0, 0, screen_cols - 1, screen_rows - 1);
  graphics_show(m, false);
  // The map is drawn again when a spot comes or goes: the edit hook ends the key wait then.
  uint64_t shown = ~0ull;
  auto idle = t.hooks.idle;
  auto edit = t.hooks.edit;
  t.hooks.edit = [&] {
    if (idle) idle();
    return k.cluster.feed.spots.version() != shown ? 1 : 0;
  };
  bandmapview v;
  std::vector<const spotentry*> spots;
  for (;;) {
    if (k.cluster.feed.spots.version() != shown) {
      shown = k.cluster.feed.spots.version();
      spots = k.cluster.feed.spots.band(band);
    }
    fill_char(m, 0, 1, screen_cols - 1, screen_rows - 2, ' ');
    fill_attr(m, 0, 1, screen_cols - 1, screen_rows - 2, attr_white);
    char head[160];
    int64_t hz = radio_hz(k);
    std::snprintf(head, sizeof head, "【バンドマップ】 %sMHz  %d局  無線機 %s", std::string(bandname(band)).c_str(),
                  static_cast<int>(spots.size()), hz > 0 ? spot_khztext(hz).c_str() : "---");
    putstr_at(m, 1, 1, head, attr_cyan);
    std::vector<bandmaprow> rows = bandmap_rows(spots, hz, map_rows, v, [&k](const spotentry& e) { return bandmap_mark(k, e); });
    for (size_t i = 0; i < rows.size(); ++i)
      putstr_at(m, 1, first_row + static_cast<int>(i), padcopy(sj_head(rows[i].text, rowwidth), rowwidth), bandmap_attr(rows[i]));
    if (rows.empty()) putstr_at(m, 3, first_row, bandmap_nospots, attr_yellow);
    putstr_at(m, 1, screen_rows - 2, "↑↓: 選ぶ  RETURN: 取る  INS: 自分で置く  TAB: クラスタ  HELP: 説明  ESC: 戻る", attr_cyan);
    int key = editkey(t);
    if (key == 0) continue;  // the table changed
    if (key == key::up && v.pick > 0) --v.pick;
    else if (key == key::down && v.pick + 1 < spots.size()) ++v.pick;
    else if (key == key::ret) {
      if (!spots.empty()) take(k, *spots[v.pick]);
      break;
    } else if (key == key::esc) {
      break;
    } else if (key == key::tab) {
      cluster_window(k);
      shown = ~0ull;
    } else if (key == console_ins) {
      mark_own(k, band);
    } else if (key == key::fs) {
      int n = m.kbd.poll(0);
      if (n == fskey::ins) mark_own(k, band);
      else if ((n < 0 || n == fskey::help) && help) help();
    }
  }
  t.hooks.edit = edit;
  graphics_show(m, true);
  text_restore(t, 0);
  page_show(k);
}

}  // namespace kob
