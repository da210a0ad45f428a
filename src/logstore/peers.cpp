// The other stations' records and their dupetable entries.
#include "logstore/peers.h"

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
    if (auto c = ls.peercount.find(std::string(station)); c != ls.peercount.end() && --c->second <= 0)
      ls.peercount.erase(c);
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
  auto count = ls.peercount.find(std::string(station));
  bool fresh = count == ls.peercount.end();
  if (recno < 1 || recno > cfg.lsz || (fresh && static_cast<int>(ls.peercount.size()) >= peer_stations_max)) {
    ++ls.peerrefused;
    return peerput::refused;
  }
  if (fresh) count = ls.peercount.emplace(std::string(station), 0).first;
  ++count->second;
  ls.peerindex.emplace(key, ls.peers.size());
  ls.peers.push_back({std::string(station), recno, std::string(line), e});
  return peerput::added;
}

int peer_stations(const logstore& ls) { return static_cast<int>(ls.peercount.size()); }

}  // namespace kob
