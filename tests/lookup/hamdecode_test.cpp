// The coded fields of a HAMLOG record: frequency forms, date and time.
#include <gtest/gtest.h>

#include <cstring>

#include "lookup/hamdecode.h"
#include "lookup/hamformat.h"
#include "stationfiles/hamwrite.h"

namespace kob {
namespace {

using stationfiles::hamfreq_band;
using stationfiles::hamfreq_number;

TEST(HamfreqDecode, BothFormsAtEachWidth) {
  struct row {
    const char* name;
    std::array<uint8_t, 4> bytes;
    int width;
    const char* want;
  } rows[] = {
      {"band text 14 unchanged", hamfreq_band("14  "), 4, "14  "},
      {"band text 3.5", hamfreq_band("3.5 "), 4, "3.5 "},
      {"band text 1290", hamfreq_band("1290"), 4, "1290"},
      {"14.025 whole", hamfreq_number(1400250, 5, 2), 7, "14.025 "},
      {"14.025 at width 4", hamfreq_number(1400250, 5, 2), 4, "14.0"},
      {"point at the last shown place becomes a blank", hamfreq_number(1400250, 5, 2), 3, "14 "},
      {"s = 4 blanks two places", hamfreq_number(7002500, 4, 1), 7, "7.025  "},
      {"s below 4 drops trailing zeros", hamfreq_number(1440000, 3, 3), 7, "144.   "},
      {"s below 4 stops at a digit above 0", hamfreq_number(1440100, 3, 3), 7, "144.1  "},
      {"no point (p = 7)", hamfreq_number(1295000, 6, 7), 7, "1295000"},
      // Eight digits do not fit the seven-character text; no byte is written past it.
      {"eight digits keep seven", hamfreq_number(16777215, 6, 7), 7, "1677721"},
      {"width 0", hamfreq_band("7   "), 0, ""},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(hamfreq_decode(r.bytes.data(), r.width), r.want);
  }
}

TEST(HamrecDateTime, BitsOfYearAndMinute) {
  struct row {
    const char* name;
    uint8_t b[3];
    const char* want;
  };
  const row dates[] = {
      {"year 04 with the 2000s bit", {0x84, 12, 31}, "041231"},
      {"year 99 without it", {99, 1, 2}, "990102"},
  };
  for (const row& r : dates) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(hamrec_date(r.b), r.want);
  }
  const row times[] = {
      {"UTC minute 30", {9, 0x9E}, "0930U"},
      {"local minute 30", {9, 0x1E}, "0930J"},
      {"midnight local", {0, 0}, "0000J"},
  };
  for (const row& r : times) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(hamrec_time(r.b), r.want);
  }
}

TEST(DbsHeader, ReadsWhatPutWrote) {
  dbsheader h{dbs_version, 24, 12, 31, 200000, dbs_hdrsize, 60};
  uint8_t b[dbshdr::size];
  dbsheader_put(h, b);
  const uint8_t want[] = {0x1A, 24, 12, 31, 0x40, 0x0D, 0x03, 0x00, 0xC1, 0x01, 60, 0};
  EXPECT_EQ(0, std::memcmp(b, want, sizeof want));
  dbsheader back = dbsheader_read(b);
  EXPECT_EQ(back.count, 200000u);
  EXPECT_EQ(back.hdrsize, 449);
  EXPECT_EQ(back.recsize, 60);
}

}  // namespace
}  // namespace kob
