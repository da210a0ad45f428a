// The band map's rows from the spot table.
#include "cluster/bandmap.h"

#include <algorithm>
#include <cstdio>

namespace kob {

std::vector<bandmaprow> bandmap_rows(const std::vector<const spotentry*>& spots, int64_t radiohz, int height,
                                     bandmapview& v, const std::function<spotmark(const spotentry&)>& mark) {
  std::vector<bandmaprow> rows;
  if (spots.empty() || height <= 0) return rows;
  auto h = static_cast<size_t>(height);
  v.pick = std::min(v.pick, spots.size() - 1);
  if (v.pick < v.top) v.top = v.pick;
  if (v.pick >= v.top + h) v.top = v.pick - h + 1;
  v.top = std::min(v.top, spots.size() > h ? spots.size() - h : 0);
  // The spot nearest the radio, by the frequency order of the list.
  size_t radio = spots.size();
  if (radiohz > 0) {
    auto it = std::lower_bound(spots.begin(), spots.end(), radiohz,
                               [](const spotentry* e, int64_t hz) { return e->s.hz < hz; });
    radio = static_cast<size_t>(it - spots.begin());
    if (radio == spots.size() || (radio > 0 && radiohz - spots[radio - 1]->s.hz < (*it)->s.hz - radiohz)) --radio;
  }
  for (size_t i = v.top; i < spots.size() && i < v.top + h; ++i) {
    const spotentry& e = *spots[i];
    bandmaprow r;
    r.mark = mark(e);
    r.picked = i == v.pick;
    r.radio = i == radio;
    char buf[128];
    const char* word = r.mark == spotmark::dupe ? "重複" : r.mark == spotmark::newmult ? "ﾏﾙﾁ" : "";
    char time[8] = "     ";
    if (e.s.utcmin >= 0) std::snprintf(time, sizeof time, "%02d%02dZ", e.s.utcmin / 60, e.s.utcmin % 60);
    std::snprintf(buf, sizeof buf, "%s%10s %-12s %-4s %s %-30s %s", r.radio ? "→" : "  ",
                  spot_khztext(e.s.hz).c_str(), e.s.call.c_str(), word, time, e.s.comment.c_str(),
                  e.own ? "(自分)" : e.s.spotter.c_str());
    r.text = buf;
    rows.push_back(std::move(r));
  }
  return rows;
}

}  // namespace kob
