// The rate window: its rows made from the log store, then drawn over the hidden graphics layer.
#include "aids/ratewin.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

#include "aids/rate.h"
#include "logstore/bandtab.h"
#include "logstore/livescore.h"
#include "term/conout.h"
#include "term/keyin.h"
#include "term/sjtext.h"
#include "term/windows.h"

namespace kob {
namespace {

constexpr int hour = 60;
constexpr int barmax = 6;     // columns of the longest bar of a band column (three ■)
constexpr int bandcol = 9;    // columns a band takes in the chart
constexpr int rowwidth = 78;  // from column 1
constexpr const char* bar = "■";  // two columns

std::string fmt(const char* f, auto... v) {
  char buf[160];
  std::snprintf(buf, sizeof buf, f, v...);
  return buf;
}

// "01/02 21時" of the hour starting at a JST minute.
std::string hourlabel(int64_t minute) {
  jststamp s = jst_stamp(minute);
  return fmt("%02d/%02d %02d時", s.month, s.day, s.hour);
}

int bandof(const dupeentry& e) { return e.band() & ~band_cwflag & 0xFF; }

// The multipliers worked on each band (band code, key without its blanks), over every station.
std::map<int, std::set<std::string>> worked_mults(const logstore& ls) {
  std::map<int, std::set<std::string>> out;
  auto add = [&](const dupeentry& e) {
    if (e.band() == 0 || e.flag() != dupeflag::counts || e.key()[0] == ' ') return;
    out[bandof(e)].insert(rtrimmed(e.key()));
  };
  for (int n = 0; n < ls.logcount && n < static_cast<int>(ls.dupetable.size()); ++n) add(ls.dupetable[n]);
  for (const peerrec& p : ls.peers) add(p.entry);
  return out;
}

}  // namespace

ratesheet rate_sheet(const logstore& ls, const cfgdata& c, int64_t now) {
  ratesheet s;
  ratefigures r = rate_figures(rate_minutes(ls), now);
  std::string best = r.beststart < 0 ? std::string() : "  (" + hourlabel(r.beststart).substr(0, 5) + " " +
      fmt("%02d:%02d", jst_stamp(r.beststart).hour, jst_stamp(r.beststart).minute) + "から)";
  s.rows.push_back(fmt("【レート】 10分間 %d局   60分間 %d局   最高の60分間 %d局", r.last10, r.last60, r.best60) + best);
  s.rows.push_back("");

  // Contacts per hour per band: the last hours up to now, the busiest bands.
  int64_t lasthour = now - ((now % hour) + hour) % hour;
  std::array<int, band_count> perband{};
  std::map<std::pair<int64_t, int>, int> cells;
  size_t n = std::min<size_t>(ls.logcount, ls.stamps.size());
  for (size_t i = 0; i < n; ++i) {
    int64_t m = ls.stamps[i];
    if (m < 0 || m > now) continue;
    int b = bandof(ls.dupetable[i]);
    ++perband[static_cast<size_t>(b)];
    int64_t h = m - ((m % hour) + hour) % hour;
    if (h > lasthour - ratewin_hours * hour) ++cells[{h, b}];
  }
  std::vector<int> bands;
  for (int b = 1; b < band_count; ++b)
    if (perband[static_cast<size_t>(b)] > 0) bands.push_back(b);
  std::stable_sort(bands.begin(), bands.end(),
                   [&](int a, int b) { return perband[static_cast<size_t>(a)] > perband[static_cast<size_t>(b)]; });
  if (bands.size() > static_cast<size_t>(ratewin_bands)) bands.resize(ratewin_bands);
  std::sort(bands.begin(), bands.end());
  int most = 1;
  for (const auto& [key, count] : cells) most = std::max(most, count);
  std::string head = "【時間ごとの交信】  ";
  for (int b : bands) head += padcopy(std::string(bandname(b)) + "MHz", bandcol);
  s.rows.push_back(head + " 計");
  for (int i = ratewin_hours - 1; i >= 0; --i) {
    int64_t h = lasthour - i * hour;
    std::string row = padcopy(hourlabel(h), 20);
    int total = 0;
    for (int b : bands) {
      auto it = cells.find({h, b});
      int count = it == cells.end() ? 0 : it->second;
      total += count;
      int cellsw = count == 0 ? 0 : std::max(1, count * barmax / most);
      std::string cell;
      for (int k = 0; k < cellsw / 2 + cellsw % 2; ++k) cell += bar;
      cell += count == 0 ? "" : std::to_string(count);
      row += padcopy(cell, bandcol);
    }
    s.rows.push_back(row + " " + std::to_string(total));
  }
  s.rows.push_back("");

  // The score per band and the multipliers the band still lacks: of the contest's list, or
  // without one, of those worked on another band.
  s.rows.push_back("【バンドごとの得点】  交信  得点 マルチ  まだのマルチ");
  std::map<int, std::set<std::string>> worked = worked_mults(ls);
  std::vector<std::string> all = exch_multipliers(c.rules.exch);
  if (all.empty()) {
    std::set<std::string> any;
    for (const auto& [b, keys] : worked) any.insert(keys.begin(), keys.end());
    all.assign(any.begin(), any.end());
  }
  // Numbers in their order: 02 to 48 before 101.
  std::stable_sort(all.begin(), all.end(), [](const std::string& a, const std::string& b) { return a.size() < b.size(); });
  for (int b = 1; b < band_count; ++b) {
    const bandscore& sc = ls.live.bands[static_cast<size_t>(b)];
    if (sc.qsos == 0 && perband[static_cast<size_t>(b)] == 0) continue;
    std::vector<std::string> missing;
    const std::set<std::string>& got = worked[b];
    for (const std::string& m : all)
      if (!got.count(m)) missing.push_back(m);
    std::string row = padcopy(std::string(bandname(b)) + "MHz", 20) + fmt("%5d %5d %5d  ", sc.qsos, sc.points, sc.mults);
    row += fmt("%d: ", static_cast<int>(missing.size()));
    for (const std::string& m : missing) {
      if (static_cast<int>(row.size() + m.size()) + 4 > rowwidth) {
        row += "...";
        break;
      }
      row += m + " ";
    }
    s.rows.push_back(row);
  }
  livetotal t = live_total(ls.live);
  s.rows.push_back(fmt("   計               %5d %5d %5d   得点 %lld", t.total.qsos, t.total.points, t.total.mults,
                       static_cast<long long>(t.score)));
  return s;
}

void rate_window(term& t, const logstore& ls, const cfgdata& c, const std::function<void()>& help) {
  machine& m = t.m;
  text_save(t, 0, 0, screen_cols - 1, screen_rows - 1);
  graphics_show(m, false);
  for (;;) {
    fill_char(m, 0, 1, screen_cols - 1, screen_rows - 2, ' ');
    fill_attr(m, 0, 1, screen_cols - 1, screen_rows - 2, attr_white);
    ratesheet s = rate_sheet(ls, c, rate_now(m));
    for (size_t i = 0; i < s.rows.size() && static_cast<int>(i) < screen_rows - 3; ++i)
      putstr_at(m, 1, static_cast<int>(i) + 1, sj_head(s.rows[i], rowwidth), i == 0 ? attr_cyan : attr_white);
    putstr_at(m, 1, screen_rows - 2, "HELP: 説明   ほかのキー: 入力に戻る", attr_cyan);
    // HELP is FS alone without the program's key table, FS and its letter with it.
    if (getkey(t) == key::fs) {
      int n = m.kbd.poll(0);
      if ((n < 0 || n == fskey::help) && help) {
        help();
        continue;
      }
    }
    break;
  }
  graphics_show(m, true);
  text_restore(t, 0);
}

}  // namespace kob
