// The serial clock families: baud = clock / 16 / (base >> index).
#include "cw/sio.h"

namespace kob {
namespace {

struct clockfamily {
  sioclock family;
  int hz;
  int base;      // divisor of index 0 (75 baud)
  int maxindex;  // the last index the counter can divide down to
};

constexpr clockfamily families[] = {
    {sioclock::mhz2_4576, 2457600, 2048, 10},
    {sioclock::mhz1_9968, 1996800, 1664, 9},
};

}  // namespace

std::optional<siorate> sio_rate(sioclock family, int index) {
  for (const clockfamily& f : families) {
    if (f.family != family) continue;
    if (index < 0 || index > f.maxindex) return std::nullopt;
    int divisor = f.base >> index;
    return siorate{divisor, f.hz / 16 / divisor};
  }
  return std::nullopt;
}

}  // namespace kob
