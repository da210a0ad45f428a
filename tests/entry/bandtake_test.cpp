// A spot taken from the band map (CTRL+B, the arrows, RETURN) with no radio: the call, the band
// and the spot's mode onto the page, the reports following the mode; no mode found leaves it.
#include <gtest/gtest.h>

#include "entryfixture.h"
#include "term/sjtext.h"

namespace kob::testing {
namespace {

constexpr const char* ctrl_b = "\x02";

TEST(band_take, the_spot_fills_call_band_and_mode_without_a_radio) {
  struct row {
    const char* name;
    const char* mod;  // the page's mode before
    int downs;        // spots down from the lowest
    std::string_view call, freq, mode, rst;  // rst: the tone the report takes (blank for phone)
  } rows[] = {
      {"a CW segment's spot into a phone page", "SSB", 0, "JA2BB", "7   ", "CW ", "  9"},
      {"SSB in the comment over the CW segment", "CW", 1, "JA1ABC", "7   ", "SSB", "   "},
      {"FT8 in the comment", "CW", 2, "JA3XYZ", "7   ", "DG ", "   "},
      {"no word on a segment of every mode", "CW", 3, "JA4AAA", "7   ", "CW ", "  9"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    entryworld w;
    w.configure(std::string("FRQ=7\r\nMOD=") + r.mod + "\r\nMLN=11\r\nCNO=-1\r\n", "");
    auto spotat = [&](const char* call, int64_t hz, const char* comment) {
      spot s;
      s.call = call;
      s.hz = hz;
      s.spotter = "JA1AAA";
      s.comment = comment;
      w.k.cluster.feed.spots.add(s, static_cast<int64_t>(w.k.m.clk.monotonic_ms() / 1000));
    };
    spotat("JA2BB", 7'012'000, "CQ TEST");
    spotat("JA3XYZ", 7'041'000, "FT8 -12 dB");
    spotat("JA1ABC", 7'025'300, "SSB?");
    spotat("JA4AAA", 7'150'000, "CQ");
    std::string picks = ctrl_b;
    for (int i = 0; i < r.downs; ++i) picks += keys::down;
    w.steps.push_back(typed(picks + keys::ret));
    std::string call, freq, mode, rst;
    w.steps.push_back(step("", 0, [&] {
      const logrec& p = w.k.pages[static_cast<size_t>(w.k.entry.page)];
      call = rtrimmed(p.get(f_call));
      freq = std::string(p.get(f_freq));
      mode = std::string(p.get(f_mode));
      rst = std::string(p.get(f_hisrst));
    }));
    w.run();
    EXPECT_EQ(call, r.call);
    EXPECT_EQ(freq, r.freq);
    EXPECT_EQ(mode, r.mode);
    EXPECT_EQ(rst, r.rst);
  }
}

}  // namespace
}  // namespace kob::testing
