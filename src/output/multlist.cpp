// The F17 screen: dupe pass, multiplier pass, then the new multipliers in a scroll list.
#include "output/multlist.h"

#include <cstdio>

#include "logstore/bandtab.h"
#include "logstore/livescore.h"
#include "cfg/callpack.h"
#include "output/tally.h"
#include "term/keyin.h"
#include "term/scrollsel.h"
#include "term/waits.h"
#include "term/windows.h"
#include "term/helppages.h"

namespace kob {
namespace {

constexpr int list_col = 10;
constexpr int list_width = 36;
constexpr int list_keyset = 4;
constexpr const char* list_title = " マルチ一覧";

int listkey(term& t, int key) {
  if (key == scroll_fskey + fskey::help) {
    if (t.win.showhelp) t.win.showhelp(helpno::lists);
    return 0;
  }
  return scroll_defaultkeys(t, key);
}

}  // namespace

std::vector<std::string> multlist_score(const livescore& live) {
  std::vector<std::string> out;
  char buf[80];
  for (int b = 1; b < band_count; ++b) {
    const bandscore& s = live.bands[static_cast<size_t>(b)];
    if (s.qsos == 0) continue;
    std::snprintf(buf, sizeof buf, "%5.5sMHz %4d局 %4dマルチ %5d点", std::string(bandname(b)).c_str(), s.qsos,
                  s.mults, s.points);
    out.push_back(buf);
  }
  livetotal t = live_total(live);
  std::snprintf(buf, sizeof buf, "得点 %d点×%dマルチ=%lld", t.total.points, t.total.mults,
                static_cast<long long>(t.score));
  out.push_back(buf);
  return out;
}

std::string multlist_line(const cfgdata& cfg, const logstore& log, int n) {
  if (n < 1 || n > static_cast<int>(log.work.size())) return {};
  const dupeentry& e = log.work[static_cast<size_t>(n - 1)];
  std::string mode(modeclass_name(cfg.cwf, e.band()));
  std::string key(e.key());
  std::string call = callunpack(e.call());
  char buf[80];
  std::snprintf(buf, sizeof buf, "%4d %4d %4.4s %s %8.8s %6.6s", n, e.recno(),
                std::string(bandname(e.band() & ~band_cwflag)).c_str(), mode.c_str(), key.c_str(),
                call.c_str());
  return buf;
}

void multlist(const cfgdata& cfg, logstore& log, term& t, const outlink& link) {
  if (log.logcount == 0) return;
  link.dialog_open(list_col, cfg.hcp - 2, list_width, cfg.listh + 1, list_title);
  link.fkey_set(list_keyset);
  work_fill(log);
  win_print(t, "ディュープチェック中\n");
  timed_wait(t.m, 1);
  dupe_mark(log);
  int valid = tally_valid(log);
  win_print(t, "マルチチェック中\n");
  timed_wait(t.m, 1);
  mult_mark(log);
  int mults = tally_newmults(log);

  char title[80];
  std::snprintf(title, sizeof title, "マルチ=%d,  有効局=%d ↑↓", mults, valid);
  win_title(t, title, 0);
  std::vector<std::string> score = multlist_score(log.live);
  int head = static_cast<int>(score.size());
  const char endkeys[] = {static_cast<char>(key::esc), static_cast<char>(key::ctrl_c), '\0'};
  scrollsel_reset(t);
  scrollsel_keys(t, "", endkeys, "", "");
  scrollsel_keyfn(t, listkey);
  scrollsel(
      t, [&](int n) { return n <= head ? score[static_cast<size_t>(n - 1)] : multlist_line(cfg, log, n - head); }, 1, 1,
      head + mults,
      [&link] {
        if (link.idle) link.idle();
        return 0;
      });
  scrollsel_reset(t);
  link.dialog_close();
  link.fkey_set(0);
}

}  // namespace kob
