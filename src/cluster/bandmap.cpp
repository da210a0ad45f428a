// The band map's rows from the spot table, and its compact cells for the HAMLOG area.
#include "cluster/bandmap.h"

#include <algorithm>
#include <cstdio>

namespace kob {
namespace {

const char* mark_word(spotmark m) { return m == spotmark::dupe ? "重複" : m == spotmark::newmult ? "ﾏﾙﾁ" : ""; }

}  // namespace

size_t bandmap_nearest(const std::vector<const spotentry*>& spots, int64_t radiohz) {
  // The list's size serves as "none": it matches no row index, so the callers then flag no row as
  // the radio's.
  if (radiohz <= 0 || spots.empty()) return spots.size();
  // The binary search needs spots in ascending frequency; it finds the first one at or above the
  // radio.
  auto it = std::lower_bound(spots.begin(), spots.end(), radiohz,
                             [](const spotentry* e, int64_t hz) { return e->s.hz < hz; });
  auto at = static_cast<size_t>(it - spots.begin());
  // Past the end the last spot wins, tested first so the end iterator is not read. A tie stays
  // with the higher spot: 7011.0 between 7010.0 and 7012.0 gives 7012.0.
  if (at == spots.size() || (at > 0 && radiohz - spots[at - 1]->s.hz < (*it)->s.hz - radiohz)) --at;
  return at;
}

std::vector<bandmaprow> bandmap_rows(const std::vector<const spotentry*>& spots, int64_t radiohz, int height,
                                     bandmapview& v, const std::function<spotmark(const spotentry&)>& mark) {
  std::vector<bandmaprow> rows;
  if (spots.empty() || height <= 0) return rows;
  auto h = static_cast<size_t>(height);
  // The empty list has already returned, so size() - 1 cannot wrap.
  v.pick = std::min(v.pick, spots.size() - 1);
  if (v.pick < v.top) v.top = v.pick;
  // The view scrolls just far enough to show the pick: with height 4, top 0 and pick 6, top
  // becomes 3.
  if (v.pick >= v.top + h) v.top = v.pick - h + 1;
  // After the list shrinks, top falls back so the last page stays full; the pick remains inside.
  v.top = std::min(v.top, spots.size() > h ? spots.size() - h : 0);
  size_t radio = bandmap_nearest(spots, radiohz);
  for (size_t i = v.top; i < spots.size() && i < v.top + h; ++i) {
    const spotentry& e = *spots[i];
    bandmaprow r;
    r.mark = mark(e);
    r.picked = i == v.pick;
    r.radio = i == radio;
    char buf[128];
    char time[16] = "     ";
    // A spot without a time keeps five blanks, the width of "0205Z" (minute 125).
    if (e.s.utcmin >= 0) std::snprintf(time, sizeof time, "%02d%02dZ", e.s.utcmin / 60, e.s.utcmin % 60);
    std::snprintf(buf, sizeof buf, "%s%10s %-12s %-4s %s %-30s %s", r.radio ? "→" : "  ",
                  spot_khztext(e.s.hz).c_str(), e.s.call.c_str(), mark_word(r.mark), time, e.s.comment.c_str(),
                  e.own ? "(自分)" : e.s.spotter.c_str());
    r.text = buf;
    rows.push_back(std::move(r));
  }
  return rows;
}

std::vector<bandmaprow> bandmap_cells(const std::vector<const spotentry*>& spots, int64_t radiohz, size_t cells,
                                      const std::function<spotmark(const spotentry&)>& mark) {
  std::vector<bandmaprow> out;
  if (spots.empty() || cells == 0) return out;
  size_t radio = bandmap_nearest(spots, radiohz);
  // The part of the band round the radio, as far as the cells hold; from the lowest without one.
  size_t first = 0;
  // Centres the radio without unsigned wrap: of 20 spots in 6 cells, radio 10 starts at 7, while
  // radio 18 is held to 14.
  if (radio < spots.size() && spots.size() > cells)
    first = std::min(radio > cells / 2 ? radio - cells / 2 : 0, spots.size() - cells);
  for (size_t i = first; i < spots.size() && i < first + cells; ++i) {
    const spotentry& e = *spots[i];
    bandmaprow r;
    r.mark = mark(e);
    r.radio = i == radio;
    // A dupe or multiplier mark takes the place of the own-spot word.
    const char* word = r.mark != spotmark::none ? mark_word(r.mark) : e.own ? "自分" : "";
    // The format's width only pads, so a longer call is cut here to keep the columns.
    std::string call = e.s.call.substr(0, bandcell_callwidth);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s%9s %-*s %-4s", r.radio ? "→" : "  ", spot_khztext(e.s.hz).c_str(),
                  static_cast<int>(bandcell_callwidth), call.c_str(), word);
    r.text = buf;
    out.push_back(std::move(r));
  }
  return out;
}

}  // namespace kob
