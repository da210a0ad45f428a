// Beeps and waits in virtual time.
#include <gtest/gtest.h>

#include "platform/testing/fakes.h"
#include "term/waits.h"

namespace kob {
namespace {

// A beep never holds the screen: it is started and the program goes on at once.
TEST(waits, two_beeps_are_started_and_not_waited_for) {
  testing::testmachine t;
  beep(t.m, 2);
  EXPECT_EQ(t.clk.frames_waited(), 0u);
  EXPECT_EQ(t.clk.monotonic_ms(), 0u);
  ASSERT_EQ(t.bz.changes.size(), 4u);
  EXPECT_EQ(t.bz.beeps(), 2);
  beep(t.m, 0);
  EXPECT_EQ(t.bz.changes.size(), 4u);
}

// Beeps started while earlier ones still sound follow them, as when each was waited for.
TEST(waits, a_beep_started_while_one_sounds_follows_it) {
  testing::testmachine t;
  beep(t.m, 1);
  t.clk.frame_wait(1);
  beep(t.m, 1);
  const std::vector<std::pair<uint64_t, bool>> want{{0, true}, {53, false}, {53, true}, {106, false}};
  EXPECT_EQ(t.bz.changes, want);
}

TEST(waits, beeps_sound_three_frames_with_two_frames_of_silence_between) {
  testing::testmachine t;
  beep(t.m, 3);
  // Frame starts at 56.4 Hz: 3 frames end at 53 ms, 5 at 88 ms, 8 at 141 ms, 10 at 177 ms, 13 at 230 ms.
  const std::vector<std::pair<uint64_t, bool>> want{{0, true},    {53, false}, {88, true},
                                                    {141, false}, {177, true}, {230, false}};
  EXPECT_EQ(t.bz.changes, want);
}

// The opening screen's wait runs no idle service: a part's work due (the network link's
// keep-alive, a socket write waiting) must not end its sleeps, or it spins until a key comes.
TEST(waits, timed_wait_sleeps_to_the_second_whatever_the_program_has_due) {
  testing::testmachine t;
  wakeup_source due(t.m.wake, t.m.wake.add_due([] { return uint64_t{0}; }));
  t.keys.push_at(1500, "k");
  t.keys.on_empty = [&t] {
    if (t.keys.empty_polls() > 100) t.keys.push("x");  // never hang
  };
  EXPECT_EQ(timed_wait(t.m, 3), 'k');
  EXPECT_EQ(t.keys.waits, (std::vector<int>{1000, 1000}));
  EXPECT_LT(t.keys.empty_polls(), 5u) << "the wait came back at once, over and over";
}

TEST(waits, timed_wait_returns_a_key_at_once) {
  testing::testmachine t;
  t.keys.push("x");
  // The buffer is flushed first, so a key typed ahead does not end the wait.
  t.keys.push_at(300, "k");
  EXPECT_EQ(timed_wait(t.m, 2), 'k');
  EXPECT_EQ(t.clk.monotonic_ms(), 300u);
}

TEST(waits, timed_wait_takes_the_first_byte_of_a_key_and_drops_the_rest) {
  struct row {
    const char* name;
    const char* typed;
    int key;
  };
  const row rows[] = {
      {"a function key: FS and its letter", "\x1c" "a", 28},
      {"two keys typed at once", "yn", 'y'},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    testing::testmachine t;
    t.keys.push_at(1200, r.typed);
    EXPECT_EQ(timed_wait(t.m, 3), r.key);
    EXPECT_EQ(t.clk.monotonic_ms(), 1200u);  // at once, in the second of three periods
    EXPECT_EQ(t.keys.poll(0), -1) << "the rest of the key must not reach the next prompt";
  }
}

TEST(waits, timed_wait_returns_zero_after_two_second_changes) {
  testing::testmachine t;  // starts on a whole second
  t.clk.advance_ms(500);
  EXPECT_EQ(timed_wait(t.m, 2), 0);
  // The first period is the rest of the current second.
  EXPECT_EQ(t.clk.monotonic_ms(), 2000u);
  EXPECT_EQ(t.keys.waits, (std::vector<int>{500, 1000})) << "one sleep to each second";
}

}  // namespace
}  // namespace kob
