// Band texts and mode words between the radio and the log.
#include "rig/rigmap.h"

#include <gtest/gtest.h>

#include "logstore/bandtab.h"

namespace kob {
namespace {

TEST(rigmap, BandTextsReadBackAsTheirBand) {
  struct row {
    int64_t hz;
    std::string_view text;
    int band;
  } rows[] = {
      {1'910'000, "1.9 ", 1},       {3'535'000, "3.5 ", 2},     {3'798'000, "3.8 ", 3},
      {7'012'000, "7   ", 4},       {10'120'000, "10  ", 5},    {14'250'000, "14  ", 6},
      {18'100'000, "18  ", 7},      {21'025'000, "21  ", 8},    {24'900'000, "24  ", 9},
      {29'300'000, "28  ", 10},     {50'200'000, "50  ", 11},   {145'000'000, "144 ", 12},
      {433'000'000, "430 ", 13},    {1'295'000'000, "1200", 14}, {2'427'000'000, "2400", 15},
      {5'760'000'000, "5600", 16},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.hz);
    EXPECT_EQ(rigband_text(r.hz), r.text);
    EXPECT_EQ(bandcode(rigband_text(r.hz)), r.band);
  }
}

TEST(rigmap, FrequenciesOffTheBandsGiveNoText) {
  for (int64_t hz : {0LL, 1'000'000LL, 5'000'000LL, 27'000'000LL, 88'000'000LL, 900'000'000LL}) {
    SCOPED_TRACE(hz);
    EXPECT_TRUE(rigband_text(hz).empty());
  }
}

TEST(rigmap, ModeWords) {
  struct row {
    std::string_view rig, log;
  } rows[] = {{"CW", "CW "},   {"CWR", "CW "},  {"USB", "SSB"},   {"LSB", "SSB"},
              {"FM", "FM "},   {"AM", "AM "},   {"RTTY", "RTY"},  {"PKTUSB", "DG "},
              {"", ""},        {"SAM", ""},     {"cw", ""}};
  for (const row& r : rows) {
    SCOPED_TRACE(r.rig);
    EXPECT_EQ(rigmode_text(r.rig), r.log);
  }
}

}  // namespace
}  // namespace kob
