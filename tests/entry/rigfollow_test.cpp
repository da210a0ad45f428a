// The entry page following the radio: band and mode into the fields until the operator types,
// the title row's frequency, and the dupe mark after a band change.
#include "entry/rigfollow.h"

#include <gtest/gtest.h>

#include "entry/entryfixture.h"
#include "entry/pages.h"

namespace kob::testing {
namespace {

rigstatus rig(int64_t hz, std::string mode) {
  static uint32_t n = 0;
  rigstatus s;
  s.up = true;
  s.hz = hz;
  s.mode = std::move(mode);
  s.changes = ++n;
  return s;
}

struct rigworld : entryworld {
  rigfollow rf;
  rigworld() {
    configure("FRQ=7\r\nMOD=CW\r\nHIR=599\r\nMYR=599\r\nHCD=3\r\n", logline("JA1ABC", "14", "SSB"));
    page_new(k, 0);
    k.entry.slot[0].field = f_call;
    page_show(k);
  }
  void follow(const rigstatus& s) { rig_follow(k, rf, s); }
  std::string title() { return cells(35, k.cfg.ttp - 1, 20); }
};

TEST(rig_follow, FieldsFollowTheRadioUntilTheOperatorTypes) {
  rigworld w;
  w.follow(rig(7'012'000, "CW"));
  EXPECT_EQ(w.text(0, f_freq), "7   ");
  EXPECT_EQ(w.title(), "  7012.00kHz CW     ");
  w.follow(rig(14'250'000, "USB"));
  EXPECT_EQ(w.text(0, f_freq), "14  ");
  EXPECT_EQ(w.text(0, f_mode), "SSB");
  EXPECT_EQ(w.shown(f_freq), "14  ");
  EXPECT_EQ(w.shown(f_mode), "SSB");

  // The operator types the call, then 21 into the frequency field: the typed band holds.
  w.k.entry.slot[0].fresh = 0;
  w.page(0).set(f_call, "JA3XYZ");
  w.page(0).set(f_freq, "21  ");
  w.follow(rig(7'025'000, "CW"));
  EXPECT_EQ(w.text(0, f_freq), "21  ");
  EXPECT_EQ(w.text(0, f_mode), "CW ") << "the mode was not typed and still follows";

  // The next contact: a fresh page follows the radio again.
  page_new(w.k, 0);
  w.follow(rig(7'025'000, "CW"));
  EXPECT_EQ(w.text(0, f_freq), "7   ");
}

// The call typed ends the page's freshness; the band the radio gave it still belongs to the
// radio, whether or not it is the configured band (FRQ=7).
TEST(rig_follow, OffTheConfiguredBandTheTypedCallKeepsTheFollow) {
  rigworld w;
  w.follow(rig(14'025'000, "CW"));
  w.follow(rig(14'025'000, "CW"));
  w.k.entry.slot[0].fresh = 0;
  w.page(0).set(f_call, "JA1XYZ");
  w.k.entry.slot[0].field = f_rcvdno;
  w.follow(rig(21'030'000, "CW"));
  EXPECT_EQ(w.text(0, f_freq), "21  ");
  w.follow(rig(21'030'000, "USB"));
  EXPECT_EQ(w.text(0, f_mode), "SSB");
  EXPECT_EQ(w.text(0, f_hisrst), "59 ") << "the page shows the RST that is logged";
  EXPECT_EQ(w.text(0, f_myrst), "59 ");
  EXPECT_EQ(w.shown(f_hisrst), "59 ");
  w.follow(rig(7'005'000, "CW"));
  EXPECT_EQ(w.text(0, f_freq), "7   ");
  EXPECT_EQ(w.shown(f_myrst), "599");
}

TEST(rig_follow, TheFieldBeingEditedIsLeftAlone) {
  rigworld w;
  w.k.entry.slot[0].field = f_mode;
  w.follow(rig(21'250'000, "USB"));
  EXPECT_EQ(w.text(0, f_freq), "21  ");
  EXPECT_EQ(w.text(0, f_mode), "CW ");
}

TEST(rig_follow, OffTheBandsAndUnknownModesChangeNothing) {
  rigworld w;
  w.follow(rig(27'185'000, "SAM"));
  EXPECT_EQ(w.text(0, f_freq), "7   ");
  EXPECT_EQ(w.text(0, f_mode), "CW ");
  EXPECT_EQ(w.title(), " 27185.00kHz SAM    ");
}

TEST(rig_follow, ALinkDownShowsOnceAndKeepsTheFields) {
  rigworld w;
  w.follow(rig(14'025'000, "CW"));
  rigstatus down;
  down.changes = 999;
  w.follow(down);
  EXPECT_EQ(w.title(), utf(u8"RIG 応答なし        "));
  EXPECT_EQ(w.tm.attr(35, w.k.cfg.ttp - 1), 0x41);
  EXPECT_EQ(w.text(0, f_freq), "14  ");
}

TEST(rig_follow, ABandChangeShowsTheDupe) {
  rigworld w;
  w.k.entry.slot[0].fresh = 0;
  w.page(0).set(f_call, "JA1ABC");
  w.follow(rig(14'200'000, "USB"));
  int bottom = w.k.cfg.hcp - 1 + w.k.cfg.hch - 1;
  EXPECT_EQ(w.tm.row(bottom).substr(0, 12), "    1 JA1ABC");
  EXPECT_EQ(w.tm.attr(1, bottom), static_cast<uint8_t>(w.k.cfg.hcd | attrbit::blink))
      << "JA1ABC on 14 MHz phone is a dupe";
}

}  // namespace
}  // namespace kob::testing
