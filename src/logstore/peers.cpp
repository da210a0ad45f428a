// The other stations' records and their dupetable entries.
#include "logstore/peers.h"

#include <set>

#include "logstore/dupecheck.h"

namespace kob {
namespace {

std::string peerkey(std::string_view station, int recno) {
  return std::string(station) + '/' + std::to_string(recno);
}

}  // namespace

peerput peer_put(logstore& ls, const cfgdata& cfg, std::string_view station, int recno,
                 std::string_view line) {
  std::string key = peerkey(station, recno);
  auto at = ls.peerindex.find(key);
  if (line.empty()) {
    if (at == ls.peerindex.end()) return peerput::none;
    size_t i = at->second;
    ls.peerindex.erase(at);
    if (i + 1 != ls.peers.size()) {
      ls.peers[i] = std::move(ls.peers.back());
      ls.peerindex[peerkey(ls.peers[i].station, ls.peers[i].recno)] = i;
    }
    ls.peers.pop_back();
    return peerput::removed;
  }
  dupeentry e = dupe_make(cfg, recno, line);
  if (at != ls.peerindex.end()) {
    peerrec& p = ls.peers[at->second];
    if (p.line == line) return peerput::same;
    p.line = std::string(line);
    p.entry = e;
    return peerput::changed;
  }
  ls.peerindex.emplace(key, ls.peers.size());
  ls.peers.push_back({std::string(station), recno, std::string(line), e});
  return peerput::added;
}

int peer_stations(const logstore& ls) {
  std::set<std::string_view> seen;
  for (const peerrec& p : ls.peers) seen.insert(p.station);
  return static_cast<int>(seen.size());
}

}  // namespace kob
