// Beeps on the operator's typing path never hold the screen: the dupe line and the new-multiplier
// mark are drawn at the key that leaves the call, the beeps sounding beside them.
#include <gtest/gtest.h>

#include "entryfixture.h"

namespace kob {
namespace {

using namespace testing;

constexpr const char* station = "HIN=10M\r\nHIR=599\r\nMYR=599\r\nFRQ=7\r\nMOD=CW\r\nQSL=J\r\nMLN=11\r\nMMD=4\r\nCNO=-1\r\nJCC=0\r\n";

// The virtual time of the first presented screen on which the worked-before area shows call.
struct workedwatch {
  entryworld& w;
  std::string call;
  bool seen = false;
  uint64_t at = 0;
  void look() {
    if (seen) return;
    int top = w.k.cfg.hcp - 1, bottom = top + w.k.cfg.hch - 1;
    for (int row = top; row <= bottom; ++row)
      if (w.tm.row(row).find(call) != std::string::npos) {
        seen = true;
        at = w.tm.clk.monotonic_ms();
      }
  }
};

TEST(beeps, the_dupe_line_is_drawn_at_the_key_that_leaves_the_call_with_its_beeps_started) {
  struct row {
    const char* name;
    const char* dbz;
    int beeps;
  };
  for (const row& r : {row{"beeps on", "DBZ=1\r\n", 2}, row{"beeps off", "DBZ=0\r\n", 0}}) {
    SCOPED_TRACE(r.name);
    entryworld w;
    w.configure(std::string(station) + r.dbz, logline("JA1ABC"));
    workedwatch watch{w, "JA1ABC"};
    uint64_t left = 0;
    // The sixth letter fills the call field and leaves it.
    w.steps.push_back(typed("JA1ABC", [&] { left = w.tm.clk.monotonic_ms(); }));
    w.steps.push_back(w.quiet(500));
    w.steps.push_back({keys::stop});
    w.steps.push_back({"2"});
    w.tm.disp.on_refresh = [&] {
      watch.look();
      w.feed();
    };
    kobinput(w.k);
    w.tm.disp.on_refresh = nullptr;
    ASSERT_TRUE(watch.seen) << "the dupe line never showed";
    EXPECT_EQ(watch.at, left) << "the screen waited for the beeps";
    EXPECT_EQ(w.tm.bz.beeps(), r.beeps);
    if (r.beeps > 0) {
      ASSERT_FALSE(w.tm.bz.played.empty());
      EXPECT_EQ(w.tm.bz.played.front().first, left) << "the beeps start with the mark";
    }
  }
}

}  // namespace
}  // namespace kob
