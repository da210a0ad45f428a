// The live score: the dupe and multiplier passes of the tally, done for the one record that changed.
//
// As in the tally, of the valid contacts (flag "1") with a station on a band byte the one with the
// lowest record number counts and the others are dupes; of the contacts that count, the lowest
// record number of a band code and key brings the multiplier. A band's contacts, points and
// multipliers are those of the contacts that count and score points, as the electronic log adds
// them up. Without CCC=2 F19 runs no multiplier pass: every keyed contact that counts is one.
#include "logstore/livescore.h"

#include "logstore/points.h"

namespace kob {
namespace {

using stationkey = std::pair<uint32_t, uint8_t>;
using multkey_t = std::pair<uint8_t, std::string>;

int bandindex(const dupeentry& e) {
  int b = e.band() & ~band_cwflag & 0xFF;
  return b < band_count ? b : 0;
}

stationkey station_of(const dupeentry& e) { return {e.call(), e.band()}; }
multkey_t mult_of(const dupeentry& e) {
  return {static_cast<uint8_t>(e.band() & ~band_cwflag), std::string(e.key())};
}
bool haskey(const dupeentry& e) { return e.key()[0] != ' '; }

const livescore::rec& at(const livescore& live, uint16_t n) { return live.recs[n - 1u]; }

// The multiplier of a group counts once, on its first contact, when that contact scores.
void multcount(livescore& live, uint16_t first, int by) {
  const livescore::rec& r = at(live, first);
  if (r.points > 0) live.bands[static_cast<size_t>(bandindex(r.e))].mults += by;
}

void counts_add(livescore& live, uint16_t n) {
  const livescore::rec& r = at(live, n);
  bandscore& b = live.bands[static_cast<size_t>(bandindex(r.e))];
  if (r.points > 0) {
    b.qsos += 1;
    b.points += r.points;
  }
  if (!haskey(r.e)) return;
  if (!live.multpass) return multcount(live, n, +1);
  std::set<uint16_t>& g = live.mults[mult_of(r.e)];
  if (!g.empty() && *g.begin() < n) {
    g.insert(n);
    return;
  }
  if (!g.empty()) multcount(live, *g.begin(), -1);
  g.insert(n);
  multcount(live, n, +1);
}

void counts_remove(livescore& live, uint16_t n) {
  const livescore::rec& r = at(live, n);
  bandscore& b = live.bands[static_cast<size_t>(bandindex(r.e))];
  if (r.points > 0) {
    b.qsos -= 1;
    b.points -= r.points;
  }
  if (!haskey(r.e)) return;
  if (!live.multpass) return multcount(live, n, -1);
  auto it = live.mults.find(mult_of(r.e));
  if (it == live.mults.end()) return;
  std::set<uint16_t>& g = it->second;
  bool first = !g.empty() && *g.begin() == n;
  if (first) multcount(live, n, -1);
  g.erase(n);
  if (first && !g.empty()) multcount(live, *g.begin(), +1);
  if (g.empty()) live.mults.erase(it);
}

void station_remove(livescore& live, uint16_t n) {
  const dupeentry& e = at(live, n).e;
  if (e.flag() != dupeflag::counts) return;
  auto it = live.stations.find(station_of(e));
  if (it == live.stations.end()) return;
  std::set<uint16_t>& g = it->second;
  bool first = *g.begin() == n;
  if (first) counts_remove(live, n);
  g.erase(n);
  if (first && !g.empty()) counts_add(live, *g.begin());
  if (g.empty()) live.stations.erase(it);
}

void station_add(livescore& live, uint16_t n) {
  const dupeentry& e = at(live, n).e;
  if (e.flag() != dupeflag::counts) return;
  std::set<uint16_t>& g = live.stations[station_of(e)];
  if (!g.empty() && *g.begin() < n) {
    g.insert(n);
    return;
  }
  if (!g.empty()) counts_remove(live, *g.begin());
  g.insert(n);
  counts_add(live, n);
}

}  // namespace

void live_set(livescore& live, const cfgdata& cfg, int n, const dupeentry& e, std::string_view line) {
  if (n < 1 || n > UINT16_MAX) return;
  auto recno = static_cast<uint16_t>(n);
  if (live.recs.size() < recno) live.recs.resize(recno);
  station_remove(live, recno);
  live.multpass = cfg.ccc == 2;
  livescore::rec& r = live.recs[recno - 1u];
  r.e = e;
  bool party = !cfg.ken.empty() && cfg.ken[0] == 'p';  // a QSO party scores nothing
  r.points = party ? 0 : contact_points(cfg, e, line);
  station_add(live, recno);
}

void live_clear(livescore& live) { live = livescore{}; }

livetotal live_total(const livescore& live) {
  livetotal t;
  for (int b = 1; b < band_count; ++b) {
    const bandscore& s = live.bands[static_cast<size_t>(b)];
    t.total.qsos += s.qsos;
    t.total.points += s.points;
    t.total.mults += s.mults;
  }
  t.score = static_cast<int64_t>(t.total.points) * t.total.mults;
  return t;
}

}  // namespace kob
