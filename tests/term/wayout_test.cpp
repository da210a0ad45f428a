// The way out: fatal and leave unwind to the one catcher with the message and the status, and
// a timer thread running on the way is stopped and joined before the catcher runs.
#include "term/wayout.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>

#include "platform/itimer.h"

namespace kob {
namespace {

TEST(wayout, fatal_and_leave_reach_the_catcher_with_message_and_status) {
  struct exitcase {
    const char* name;
    void (*end)(wayout&);
    const char* message;
    int status;
  };
  const exitcase cases[] = {
      {"fatal", [](wayout& w) { fatal(w, "ログ読込みエラー"); }, "ログ読込みエラー", 1},
      {"leave with a message set first", [](wayout& w) { w.message = "bye"; leave(w, 0); }, "bye", 0},
      {"leave with another status", [](wayout& w) { leave(w, 3); }, "", 3},
  };
  for (const exitcase& c : cases) {
    SCOPED_TRACE(c.name);
    wayout w;
    int caught = -1;
    try {
      c.end(w);
    } catch (const leaving& l) {
      caught = l.status;
    }
    EXPECT_EQ(caught, c.status);
    EXPECT_EQ(w.status, c.status);
    EXPECT_EQ(w.message, c.message);
  }
}

// A keyer-like handler that re-arms itself on every tick, as the keyer's element phases do.
struct ticking {
  itimer* timer = nullptr;
  std::atomic<int> turns{0};
  static void turn(void* p) {
    auto* t = static_cast<ticking*>(p);
    ++t->turns;
    t->timer->arm(&ticking::turn, p, 1);
  }
};

TEST(wayout, a_run_with_the_timer_thread_running_unwinds_and_joins_it) {
  wayout w;
  ticking t;
  bool caught = false;
  try {
    threadtimer timer;  // owned by the run, as the keyer's timer is
    t.timer = &timer;
    timer.arm(&ticking::turn, &t, 1);
    while (t.turns < 3) ::usleep(5000);
    fatal(w, "stop");
  } catch (const leaving& l) {
    caught = l.status == 1;
  }
  EXPECT_TRUE(caught);
  EXPECT_EQ(w.message, "stop");
  // The timer's thread was joined on the way: no handler runs after the catcher.
  int after = t.turns;
  ::usleep(50000);
  EXPECT_EQ(t.turns, after);
}

}  // namespace
}  // namespace kob
