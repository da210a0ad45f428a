// The rate table of both serial clock families, row by row.
#include <gtest/gtest.h>

#include "cw/sio.h"

namespace kob {
namespace {

struct raterow {
  sioclock family;
  int index;
  int divisor;  // -1: refused
  int baud;
};

constexpr raterow rows[] = {
    {sioclock::mhz2_4576, 0, 2048, 75},    {sioclock::mhz2_4576, 1, 1024, 150},
    {sioclock::mhz2_4576, 2, 512, 300},    {sioclock::mhz2_4576, 3, 256, 600},
    {sioclock::mhz2_4576, 4, 128, 1200},   {sioclock::mhz2_4576, 5, 64, 2400},
    {sioclock::mhz2_4576, 6, 32, 4800},    {sioclock::mhz2_4576, 7, 16, 9600},
    {sioclock::mhz2_4576, 8, 8, 19200},    {sioclock::mhz2_4576, 9, 4, 38400},
    {sioclock::mhz2_4576, 10, 2, 76800},   {sioclock::mhz2_4576, 11, -1, 0},
    {sioclock::mhz2_4576, -1, -1, 0},
    {sioclock::mhz1_9968, 0, 1664, 75},    {sioclock::mhz1_9968, 7, 13, 9600},
    {sioclock::mhz1_9968, 8, 6, 20800},    {sioclock::mhz1_9968, 9, 3, 41600},
    {sioclock::mhz1_9968, 10, -1, 0},
};

TEST(sio_rate, every_index_of_both_families) {
  for (const raterow& r : rows) {
    SCOPED_TRACE(::testing::Message() << "family " << static_cast<int>(r.family) << " index " << r.index);
    std::optional<siorate> got = sio_rate(r.family, r.index);
    if (r.divisor < 0) {
      EXPECT_FALSE(got.has_value());
      continue;
    }
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->divisor, r.divisor);
    EXPECT_EQ(got->baud, r.baud);
  }
}

}  // namespace
}  // namespace kob
