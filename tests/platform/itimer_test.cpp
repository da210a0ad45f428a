// The interval timer: exact expiries in virtual time; one-shot, cancel, mask and end on the real thread.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "platform/itimer.h"
#include "platform/testing/fakes.h"
#include "platform/testing/virtualtimer.h"
#include "support/waitfor.h"

namespace kob {
namespace {

using testing::waitfor;

// A handler that re-arms itself with the next count of a list (the last one repeats), as the keyer does.
struct rearmer {
  itimer* timer = nullptr;
  testing::virtualclock* clk = nullptr;  // virtual runs only: when each turn came
  std::vector<int> counts{1};
  size_t turn = 0;
  int limit = -1;  // stop re-arming after this many turns (-1: never)
  std::atomic<int> calls{0};
  std::vector<uint64_t> at;

  static void tick(void* ctx) {
    auto& r = *static_cast<rearmer*>(ctx);
    ++r.calls;
    if (r.clk) r.at.push_back(r.clk->monotonic_ms());
    if (r.limit >= 0 && r.calls >= r.limit) return;
    r.timer->arm(tick, ctx, r.next());
  }
  int next() { return counts[std::min(turn++, counts.size() - 1)]; }
  void start() { timer->arm(tick, this, next()); }
};

TEST(itimer_virtual, a_ten_ms_handler_runs_exactly_two_hundred_times_in_two_seconds) {
  testing::virtualclock clk;
  testing::virtualtimer t(clk);
  rearmer r;
  r.timer = &t;
  r.start();
  clk.advance_ms(2000);
  EXPECT_EQ(r.calls, 200);
  clk.advance_ms(9);
  EXPECT_EQ(r.calls, 200);
  clk.advance_ms(1);
  EXPECT_EQ(r.calls, 201);
  EXPECT_EQ(t.expiries(), 201u);
}

TEST(itimer_virtual, each_turn_comes_at_its_deadline_however_time_is_advanced) {
  struct row {
    const char* name;
    std::vector<uint64_t> steps;  // how the program lets time pass
  };
  const row rows[] = {
      {"one long step", {1000}},
      {"key polls of 10 ms", std::vector<uint64_t>(100, 10)},
      {"odd steps", {3, 250, 7, 333, 1, 406}},
  };
  // 100 ms start, then a dot and its gap (70 ms each), a dash (210 ms), a gap, a pause of 140 ms.
  const std::vector<int> counts{10, 7, 7, 21, 7, 14};
  const std::vector<uint64_t> want{100, 170, 240, 450, 520, 660, 800, 940};
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    testing::virtualclock clk;
    testing::virtualtimer t(clk);
    rearmer h;
    h.timer = &t;
    h.clk = &clk;
    h.counts = counts;
    h.start();
    for (uint64_t s : r.steps) clk.advance_ms(s);
    EXPECT_EQ(h.at, want);
    EXPECT_EQ(clk.monotonic_ms(), 1000u);
  }
}

TEST(itimer_virtual, key_polls_and_frame_waits_drive_it) {
  testing::testmachine m;
  testing::virtualtimer t(m.clk);
  rearmer r;
  r.timer = &t;
  r.start();
  for (int i = 0; i < 50; ++i) m.keys.poll(10);  // 500 ms of empty waits
  EXPECT_EQ(r.calls, 50);
  m.clk.frame_wait(57);  // a little over one second
  EXPECT_EQ(r.calls, 151);
}

TEST(itimer_virtual, one_shot_cancel_and_rearm) {
  testing::virtualclock clk;
  testing::virtualtimer t(clk);
  rearmer once;
  once.timer = &t;
  once.limit = 1;
  once.counts = {3};
  once.start();
  clk.advance_ms(1000);
  EXPECT_EQ(once.calls, 1);  // not re-armed: called once only
  EXPECT_FALSE(t.armed());

  rearmer r;
  r.timer = &t;
  r.start();
  clk.advance_ms(55);
  EXPECT_EQ(r.calls, 5);
  t.cancel();
  clk.advance_ms(1000);
  EXPECT_EQ(r.calls, 5);

  // Arming again replaces the pending turn instead of adding one; a count below one is one tick.
  t.arm(rearmer::tick, &once, 50);
  t.arm(rearmer::tick, &once, 0);
  clk.advance_ms(1000);
  EXPECT_EQ(once.calls, 2);
}

TEST(itimer_thread, a_one_shot_runs_once) {
  rearmer r;  // outlives the timer that calls it
  threadtimer t;
  r.timer = &t;
  r.limit = 1;
  r.start();
  ASSERT_TRUE(waitfor([&] { return r.calls == 1; }));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(r.calls, 1);
  EXPECT_EQ(t.expiries(), 1u);
}

TEST(itimer_thread, cancel_stops_a_handler_that_rearms) {
  rearmer r;  // outlives the timer that calls it
  threadtimer t;
  r.timer = &t;
  r.start();
  ASSERT_TRUE(waitfor([&] { return r.calls >= 5; }));
  int seen;
  {
    // With the mask held the handler is not running, so after the cancel it never runs again.
    std::lock_guard<std::mutex> g(t.mask());
    t.cancel();
    seen = r.calls;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(r.calls, seen);
}

TEST(itimer_thread, the_mask_holds_the_handler_off) {
  rearmer r;  // outlives the timer that calls it
  threadtimer t;
  r.timer = &t;
  r.start();
  ASSERT_TRUE(waitfor([&] { return r.calls >= 2; }));
  {
    std::lock_guard<std::mutex> g(t.mask());
    int seen = r.calls;
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_EQ(r.calls, seen);
  }
  int after = r.calls;
  EXPECT_TRUE(waitfor([&] { return r.calls > after; }));
}

TEST(itimer_thread, a_new_arm_is_seen_while_a_long_count_is_pending) {
  rearmer r;  // outlives the timer that calls it
  threadtimer t;
  r.timer = &t;
  r.limit = 1;
  t.arm(rearmer::tick, &r, 60000);  // ten minutes
  t.arm(rearmer::tick, &r, 1);
  EXPECT_TRUE(waitfor([&] { return r.calls == 1; }));
}

TEST(itimer_thread, ends_promptly_with_a_long_count_pending) {
  // The owner thread is left behind rather than joined if the end hangs, so the test fails instead.
  auto ended = std::make_shared<std::atomic<bool>>(false);
  std::thread owner([ended] {
    {
      rearmer r;
      threadtimer t;
      r.timer = &t;
      t.arm(rearmer::tick, &r, 60000);  // ten minutes
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    *ended = true;
  });
  bool done = waitfor([&] { return ended->load(); });
  if (done)
    owner.join();
  else
    owner.detach();
  EXPECT_TRUE(done);
}

}  // namespace
}  // namespace kob
