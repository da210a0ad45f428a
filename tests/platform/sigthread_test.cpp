// Worker threads leave the terminal's signals to the screen thread: the timer's handler, the serial
// mover and the side tone all run with them blocked, and the screen thread keeps its own mask.
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <thread>

#include "platform/itimer.h"
#include "platform/sigthread.h"
#include "support/waitfor.h"

namespace kob {
namespace {

using testing::waitfor;

TEST(SigThread, WorkersBlockTheTerminalSignals) {
  ASSERT_FALSE(signals_blocked_here());  // the test's own thread takes them
  std::atomic<int> seen{-1};
  std::thread t = quiet_thread([&] { seen = signals_blocked_here() ? 1 : 0; });
  t.join();
  EXPECT_EQ(seen, 1);
  EXPECT_FALSE(signals_blocked_here());  // the mask was only held while the thread started
}

// A thread that must take no end either (the rig thread, the one that lets the radio's PTT go)
// still takes its own crashes: a crash taken while blocked ends the program without the handler
// that lets the transmitter go.
TEST(SigThread, DeafThreadsTakeOnlyTheirCrashes) {
  std::atomic<int> blocked{-1}, crashes{-1}, pipe_held{-1};
  std::thread t = deaf_thread([&] {
    blocked = signals_blocked_here() ? 1 : 0;
    crashes = crashes_reach_handlers_here() ? 1 : 0;
    sigset_t now;
    pthread_sigmask(SIG_BLOCK, nullptr, &now);
    pipe_held = sigismember(&now, SIGPIPE);
  });
  t.join();
  EXPECT_EQ(blocked, 1);
  EXPECT_EQ(crashes, 1);
  EXPECT_EQ(pipe_held, 1);
  EXPECT_FALSE(signals_blocked_here());
}

TEST(SigThread, TheTimerHandlerRunsWithThemBlocked) {
  threadtimer timer;
  std::atomic<int> seen{-1};
  timer.arm([](void* ctx) { static_cast<std::atomic<int>*>(ctx)->store(signals_blocked_here() ? 1 : 0); }, &seen, 1);
  ASSERT_TRUE(waitfor([&] { return seen.load() >= 0; }));
  EXPECT_EQ(seen, 1);
}

// A handler that is due while the program holds the mask runs once the mask is let go; a timer
// destroyed meanwhile does not wait for a mask it will never need.
TEST(SigThread, TheTimerWaitsForTheMaskWithoutHoldingItsEnd) {
  std::atomic<int> runs{0};
  auto fn = [](void* ctx) { ++*static_cast<std::atomic<int>*>(ctx); };
  {
    threadtimer timer;
    {
      std::lock_guard<std::mutex> masked(timer.mask());
      timer.arm(fn, &runs, 1);
      std::this_thread::sleep_for(std::chrono::milliseconds(40));
      EXPECT_EQ(runs, 0);
    }
    ASSERT_TRUE(waitfor([&] { return runs.load() == 1; }));
    {
      std::lock_guard<std::mutex> masked(timer.mask());
      timer.arm(fn, &runs, 1);
      std::this_thread::sleep_for(std::chrono::milliseconds(40));
      timer.cancel();  // the handler waiting for the mask is called off
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    EXPECT_EQ(runs, 1);
    timer.arm(fn, &runs, 1);
  }  // the end comes with a turn pending
  EXPECT_LE(runs, 2);
}

}  // namespace
}  // namespace kob
