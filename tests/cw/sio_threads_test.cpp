// The serial driver used from two threads at once: the keyer's timer thread and the screen thread
// putting bytes while one of them closes the port; the mover never takes the terminal's signals.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "cw/sio.h"
#include "platform/sigthread.h"
#include "platform/testing/scriptserial.h"
#include "support/waitfor.h"

namespace kob {
namespace {

using testing::waitfor;

// A scripted line that notes whether the thread waiting on it blocks the terminal's signals.
struct maskline : testing::scriptserial {
  std::atomic<int> blocked{-1};
  int wait(unsigned want, int wait_ms) override {
    blocked = signals_blocked_here() ? 1 : 0;
    return scriptserial::wait(want, wait_ms);
  }
};

TEST(SioThreads, TheMoverBlocksTheTerminalSignals) {
  sioport p;
  auto dev = std::make_unique<maskline>();
  maskline* view = dev.get();
  ASSERT_EQ(sio_open(p, sioparam{}, std::move(dev)), 0);
  ASSERT_TRUE(waitfor([&] { return view->blocked.load() >= 0; }));
  EXPECT_EQ(view->blocked, 1);
  sio_close(p);
}

TEST(SioThreads, PutAndCloseFromTwoThreadsAtOnce) {
  for (int round = 0; round < 50; ++round) {
    SCOPED_TRACE(round);
    sioport p;
    ASSERT_EQ(sio_open(p, sioparam{}, std::make_unique<testing::scriptserial>()), 0);
    std::atomic<bool> go{false};
    std::vector<std::thread> putters;
    for (int t = 0; t < 2; ++t)
      putters.emplace_back([&] {
        while (!go) std::this_thread::yield();
        for (int i = 0; i < 2000; ++i) sio_putc(p, 'E');
      });
    std::thread closer([&] {
      while (!go) std::this_thread::yield();
      std::this_thread::sleep_for(std::chrono::microseconds(50 * (round % 5)));
      sio_close(p);
    });
    go = true;
    sio_close(p);  // the screen thread closes too
    closer.join();
    for (auto& t : putters) t.join();
    EXPECT_EQ(sio_putc(p, 'E'), -1);
    EXPECT_EQ(sio_getc(p), -1);
    EXPECT_EQ(sio_count(p), 0);
  }
}

}  // namespace
}  // namespace kob
