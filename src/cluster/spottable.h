// The spots heard from the cluster: one a call and band (a newer spot takes the older one's
// place), dropped when older than the age limit by the clock passed in, and no more than a cap
// in count (the oldest goes first), so a node that floods costs bounded memory and time.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "cluster/spotline.h"

namespace kob {

inline constexpr int64_t spot_agedefault = 30 * 60;  // seconds
inline constexpr size_t spot_capdefault = 10000;

struct spotentry {
  spot s;
  int band = 0;           // the log's band code of the frequency
  int64_t heard = 0;      // the clock's seconds when the node last sent it
  uint64_t seq = 0;       // order of arrival, the key of the age index
  bool own = false;       // put on the map by the operator, not by the node
};

class spottable {
 public:
  explicit spottable(int64_t maxage = spot_agedefault, size_t cap = spot_capdefault);

  // Takes a spot heard at now (seconds of a monotonic clock); false for a spot on no band.
  bool add(const spot& s, int64_t now, bool own = false);
  // Drops the spots older than the age limit; how many went.
  size_t prune(int64_t now);
  // The band's spots in frequency order (ties by call).
  std::vector<const spotentry*> band(int bandcode) const;
  const spotentry* find(const std::string& call, int bandcode) const;
  size_t size() const { return byfreq_.size(); }
  // Changes with every spot taken or dropped: a window redraws when it moved.
  uint64_t version() const { return version_; }

 private:
  using freqkey = std::tuple<int, int64_t, std::string>;  // band, Hz, call
  void erase(std::map<freqkey, spotentry>::iterator it);
  static std::string callkey(const std::string& call, int bandcode);

  int64_t maxage_;
  size_t cap_;
  uint64_t seq_ = 0, version_ = 0;
  std::map<freqkey, spotentry> byfreq_;
  std::unordered_map<std::string, freqkey> bycall_;
  std::map<uint64_t, freqkey> byage_;
};

}  // namespace kob
