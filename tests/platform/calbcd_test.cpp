// The calendar clock's six BCD bytes, row by row, and read from the clock.
#include <gtest/gtest.h>

#include "platform/calbcd.h"
#include "platform/testing/fakes.h"

namespace kob {
namespace {

TEST(calbcd, bytes_of_a_calendar_and_back) {
  struct row {
    calendar c;
    calbytes bytes;
  };
  const row rows[] = {
      {{2004, 12, 31, 9, 5, 59, 5}, {0x04, 0xC5, 0x31, 0x09, 0x05, 0x59}},
      {{1999, 1, 1, 23, 59, 7, 5}, {0x99, 0x15, 0x01, 0x23, 0x59, 0x07}},
      {{2000, 10, 9, 0, 0, 0, 1}, {0x00, 0xA1, 0x09, 0x00, 0x00, 0x00}},
      {{2079, 6, 30, 12, 30, 45, 6}, {0x79, 0x66, 0x30, 0x12, 0x30, 0x45}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(::testing::Message() << r.c.year << "-" << r.c.month << "-" << r.c.day);
    EXPECT_EQ(calendar_bcd(r.c), r.bytes);
    calendar back = bcd_calendar(r.bytes);
    EXPECT_EQ(back.year, r.c.year);
    EXPECT_EQ(back.month, r.c.month);
    EXPECT_EQ(back.day, r.c.day);
    EXPECT_EQ(back.hour, r.c.hour);
    EXPECT_EQ(back.minute, r.c.minute);
    EXPECT_EQ(back.second, r.c.second);
    EXPECT_EQ(back.weekday, r.c.weekday);
  }
}

TEST(calbcd, read_from_the_clock) {
  testing::virtualclock clk({2026, 12, 20, 23, 59, 30, 0});
  clk.advance_ms(45000);  // over midnight into a Monday
  EXPECT_EQ(calendar_bcd(clk), (calbytes{0x26, 0xC1, 0x21, 0x00, 0x00, 0x15}));
}

}  // namespace
}  // namespace kob
