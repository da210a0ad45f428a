// The mode of a spot: the comment's word first, else the contest segment of its frequency.
#include "cluster/spotmode.h"

#include <gtest/gtest.h>

namespace kob {
namespace {

TEST(spotmode, FromTheCommentElseTheSegment) {
  struct row {
    std::string_view comment;
    int64_t hz;
    std::string_view log, rig;
  } rows[] = {
      {"CW 25 dB 22 WPM CQ", 7'025'300, "CW ", "CW"},
      {"cw", 14'250'000, "CW ", "CW"},            // the word over the phone segment
      {"FT8 -12 dB 1234 Hz", 7'041'000, "DG ", "PKTUSB"},
      {"ft4", 14'080'000, "DG ", "PKTUSB"},       // the word over the CW segment
      {"JT65 JA", 50'310'000, "DG ", "PKTUSB"},
      {"RTTY CQ TEST", 14'080'000, "RTY", "RTTY"},
      {"SSB 5/9", 7'080'000, "SSB", "LSB"},        // the sideband of the band
      {"SSB", 21'300'000, "SSB", "USB"},
      {"USB up 5", 7'150'000, "SSB", "USB"},        // a sideband named stays
      {"LSB", 14'200'000, "SSB", "LSB"},
      {"FM", 433'000'000, "FM ", "FM"},
      {"AM", 50'500'000, "AM ", "AM"},
      {"[SSB]", 3'700'000, "SSB", "LSB"},          // a word between brackets
      {"CQ TEST", 7'012'000, "CW ", "CW"},         // no word: the contest CW segment
      {"", 7'070'000, "SSB", "LSB"},
      {"ALL JA", 14'260'000, "SSB", "USB"},
      {"", 1'815'000, "CW ", "CW"},
      {"", 51'500'000, "FM ", "FM"},
      {"", 144'060'000, "CW ", "CW"},
      {"", 145'000'000, "FM ", "FM"},
      {"CQ", 14'012'000, "", ""},                  // a segment of every mode: left alone
      {"CQ", 7'045'000, "", ""},
      {"CWOPS", 7'150'000, "", ""},                // a word only begins like a mode
      {"TNX FMT", 28'300'000, "", ""},
      {"DAMN", 21'200'000, "", ""},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(std::string(r.comment) + " " + std::to_string(r.hz));
    spotmode m = spot_mode(r.comment, r.hz);
    EXPECT_EQ(m.log, r.log);
    EXPECT_EQ(m.rig, r.rig);
    EXPECT_EQ(m.found(), !r.log.empty());
  }
}

}  // namespace
}  // namespace kob
