// The spot table's three orders: by frequency for the map, by call and band for the merge, by
// arrival for the age limit and the cap; each change is O(log n) whatever the count.
#include "cluster/spottable.h"

#include "logstore/bandtab.h"
#include "rig/rigmap.h"

namespace kob {

spottable::spottable(int64_t maxage, size_t cap) : maxage_(maxage), cap_(cap < 1 ? 1 : cap) {}

std::string spottable::callkey(const std::string& call, int bandcode) {
  return call + '\n' + std::to_string(bandcode);
}

void spottable::erase(std::map<freqkey, spotentry>::iterator it) {
  byage_.erase(it->second.seq);
  bycall_.erase(callkey(it->second.s.call, it->second.band));
  byfreq_.erase(it);
  ++version_;
}

bool spottable::add(const spot& s, int64_t now, bool own) {
  int code = bandcode(rigband_text(s.hz));
  if (code == 0 || s.call.empty()) return false;
  std::string ck = callkey(s.call, code);
  if (auto old = bycall_.find(ck); old != bycall_.end()) erase(byfreq_.find(old->second));
  while (byfreq_.size() >= cap_) erase(byfreq_.find(byage_.begin()->second));

  freqkey key{code, s.hz, s.call};
  spotentry e{s, code, now, ++seq_, own};
  byfreq_.emplace(key, std::move(e));
  bycall_.emplace(std::move(ck), key);
  byage_.emplace(seq_, key);
  ++version_;
  return true;
}

size_t spottable::prune(int64_t now) {
  size_t gone = 0;
  // Arrival order is the order of the clock, so the oldest stand first.
  while (!byage_.empty()) {
    auto it = byfreq_.find(byage_.begin()->second);
    if (now - it->second.heard <= maxage_) break;
    erase(it);
    ++gone;
  }
  return gone;
}

std::vector<const spotentry*> spottable::band(int bandcode) const {
  std::vector<const spotentry*> out;
  for (auto it = byfreq_.lower_bound(freqkey{bandcode, INT64_MIN, {}});
       it != byfreq_.end() && std::get<0>(it->first) == bandcode; ++it)
    out.push_back(&it->second);
  return out;
}

const spotentry* spottable::find(const std::string& call, int bandcode) const {
  auto it = bycall_.find(callkey(call, bandcode));
  return it == bycall_.end() ? nullptr : &byfreq_.at(it->second);
}

}  // namespace kob
