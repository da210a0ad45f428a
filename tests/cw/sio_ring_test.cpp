// The serial driver's rings, flow control, break and failures, on a scripted device.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "cw/sio.h"
#include "platform/testing/scriptserial.h"
#include "support/waitfor.h"

namespace kob {
namespace {

using testing::modemcall;
using testing::waitfor;

constexpr unsigned both = modemline::dtr | modemline::rts;

// A port on a scripted device; the port owns the device, the test keeps a view of it.
struct fakeport {
  sioport p;
  testing::scriptserial* dev = nullptr;

  int open(sioparam prm = {}, bool accepting = true) {
    auto d = std::make_unique<testing::scriptserial>();
    d->accept(accepting);
    dev = d.get();
    return sio_open(p, prm, std::move(d));
  }
  // Feeds bytes and waits until the mover has taken them all into the ring (or dropped them).
  void feed(const std::string& bytes) {
    dev->feed(bytes);
    ASSERT_TRUE(waitfor([&] { return dev->settled(); }));
  }
  std::string take(int n) {
    std::string got;
    for (int i = 0; i < n; ++i) {
      int c = sio_getc(p);
      if (c < 0) break;
      got += static_cast<char>(c);
    }
    return got;
  }
};

std::string pattern(size_t n, int seed = 0) {
  std::string s;
  for (size_t i = 0; i < n; ++i) s += static_cast<char>((i * 7 + seed) & 0xFF);
  return s;
}

TEST(sio_open, sets_the_line_and_raises_dtr_and_rts) {
  struct row {
    const char* name;
    sioclock family;
    sioparam prm;
    int baud;
    uint8_t mode;
  };
  const row rows[] = {
      {"38400 8N1", sioclock::mhz2_4576, {9, 512, 4096, 0x4E, 3}, 38400, 0x4E},
      {"76800", sioclock::mhz2_4576, {10, 512, 4096, 0x4E, 3}, 76800, 0x4E},
      {"20800 on the second family", sioclock::mhz1_9968, {8, 512, 4096, 0x4E, 3}, 20800, 0x4E},
      {"clock factor forced to x16", sioclock::mhz2_4576, {0, 512, 4096, 0x4C, 3}, 75, 0x4E},
      {"7E2 kept", sioclock::mhz2_4576, {4, 512, 4096, 0xFB, 3}, 1200, 0xFA},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    fakeport f;
    f.p.family = r.family;
    ASSERT_EQ(f.open(r.prm), 0);
    EXPECT_EQ(f.dev->baud, r.baud);
    EXPECT_EQ(f.dev->mode, r.mode);
    EXPECT_EQ(f.dev->modem.calls(), (std::vector<modemcall>{{true, both}}));
  }
}

TEST(sio_open, refusals) {
  struct row {
    const char* name;
    sioclock family;
    sioparam prm;
    int setline;
  };
  const row rows[] = {
      {"index 10 on the 1.9968 MHz family", sioclock::mhz1_9968, {10, 512, 4096, 0x4E, 3}, 0},
      {"index 11", sioclock::mhz2_4576, {11, 512, 4096, 0x4E, 3}, 0},
      {"negative index", sioclock::mhz2_4576, {-1, 512, 4096, 0x4E, 3}, 0},
      {"no transmit ring", sioclock::mhz2_4576, {9, 0, 4096, 0x4E, 3}, 0},
      {"no receive ring", sioclock::mhz2_4576, {9, 512, 1, 0x4E, 3}, 0},
      {"device refuses the rate", sioclock::mhz2_4576, {10, 512, 4096, 0x4E, 3}, -1},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    sioport p;
    p.family = r.family;
    auto d = std::make_unique<testing::scriptserial>();
    d->setline_result = r.setline;
    EXPECT_EQ(sio_open(p, r.prm, std::move(d)), -1);
    EXPECT_EQ(sio_putc(p, 'A'), -1);
    EXPECT_EQ(sio_getc(p), -1);
    EXPECT_EQ(sio_count(p), 0);
  }
}

TEST(sio_open, a_refused_reopen_leaves_the_open_port_running) {
  struct row {
    const char* name;
    int rate;
    int setline;
  };
  const row rows[] = {{"rate index 11", 11, 0}, {"the new device refuses the line", 9, -1}};
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    fakeport f;
    ASSERT_EQ(f.open({9}), 0);
    f.feed("DE");
    auto d = std::make_unique<testing::scriptserial>();
    d->setline_result = r.setline;
    EXPECT_EQ(sio_open(f.p, sioparam{r.rate}, std::move(d)), -1);
    EXPECT_EQ(sio_putc(f.p, 'Q'), 0);
    EXPECT_TRUE(waitfor([&] { return f.dev->sent() == "Q"; }));
    EXPECT_EQ(f.take(5), "DE");
  }
}

TEST(sio_transmit, bytes_go_out_in_order) {
  fakeport f;
  ASSERT_EQ(f.open(), 0);
  std::string msg = "CQ CQ TEST DE JA1ZZZ K\r";
  for (char c : msg) ASSERT_EQ(sio_putc(f.p, static_cast<uint8_t>(c)), 0);
  EXPECT_TRUE(waitfor([&] { return f.dev->sent().size() >= msg.size(); }));
  EXPECT_EQ(f.dev->sent(), msg);
}

TEST(sio_transmit, a_full_ring_refuses_and_then_drains_in_order) {
  fakeport f;
  ASSERT_EQ(f.open({}, /*accepting=*/false), 0);
  std::string queued = pattern(511);
  for (size_t i = 0; i < queued.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(sio_putc(f.p, static_cast<uint8_t>(queued[i])), 0);
  }
  EXPECT_EQ(sio_putc(f.p, 'X'), -1);  // 511 waiting: one more would meet the read position
  EXPECT_EQ(f.dev->sent(), "");

  f.dev->accept(true);
  EXPECT_TRUE(waitfor([&] { return f.dev->sent().size() >= 511; }));
  EXPECT_EQ(f.dev->sent(), queued);  // the refused X never went out
  EXPECT_EQ(sio_putc(f.p, 'Y'), 0);
  EXPECT_TRUE(waitfor([&] { return f.dev->sent().size() == 512; }));
  EXPECT_EQ(f.dev->sent().back(), 'Y');
}

TEST(sio_receive, count_is_exact_across_the_wrap) {
  struct row {
    int size;
    size_t first, taken, second;
  };
  const row rows[] = {{4096, 4000, 3990, 100}, {4096, 4095, 4095, 4095}, {16, 10, 8, 12}, {16, 15, 1, 1}};
  for (const row& r : rows) {
    SCOPED_TRACE(::testing::Message() << "size " << r.size << " first " << r.first << " second " << r.second);
    fakeport f;
    ASSERT_EQ(f.open({9, 512, r.size, 0x4E, 3}), 0);
    std::string a = pattern(r.first, 1), b = pattern(r.second, 2);
    f.feed(a);
    EXPECT_EQ(sio_count(f.p), static_cast<int>(r.first));
    EXPECT_EQ(f.take(static_cast<int>(r.taken)), a.substr(0, r.taken));
    f.feed(b);
    size_t left = r.first - r.taken + r.second;
    EXPECT_EQ(sio_count(f.p), static_cast<int>(left));
    EXPECT_EQ(f.take(static_cast<int>(left)), a.substr(r.taken) + b);
    EXPECT_EQ(sio_count(f.p), 0);
    EXPECT_EQ(sio_getc(f.p), -1);
  }
}

TEST(sio_receive, a_full_ring_drops_what_comes_after) {
  fakeport f;
  ASSERT_EQ(f.open(), 0);
  std::string in = pattern(5000, 3);
  f.feed(in);
  EXPECT_EQ(sio_count(f.p), 4095);
  EXPECT_EQ(f.take(5000), in.substr(0, 4095));
}

TEST(sio_receive, a_break_reads_as_zero_and_sets_the_flag) {
  fakeport f;
  ASSERT_EQ(f.open(), 0);
  f.feed("A");
  EXPECT_FALSE(sio_break(f.p));
  f.dev->feed_break();
  f.feed("B");
  EXPECT_TRUE(sio_break(f.p));
  EXPECT_EQ(f.take(3), std::string("A\0B", 3));
}

TEST(sio_flow, drops_above_fifteen_sixteenths_and_raises_at_three_quarters) {
  struct row {
    int code;
    unsigned lines;
  };
  const row rows[] = {{3, both}, {2, modemline::dtr}, {0, modemline::rts}, {1, modemline::rts}};
  for (const row& r : rows) {
    SCOPED_TRACE(::testing::Message() << "flow code " << r.code);
    fakeport f;
    ASSERT_EQ(f.open({9, 512, 4096, 0x4E, r.code}), 0);
    const std::vector<modemcall> opened{{true, both}};
    f.feed(pattern(3840));
    EXPECT_EQ(f.dev->modem.calls(), opened);
    f.feed("x");  // 3841 unread
    std::vector<modemcall> dropped = opened;
    dropped.push_back({false, r.lines});
    EXPECT_EQ(f.dev->modem.calls(), dropped);
    f.feed(pattern(20));  // still stopped: no second drop
    EXPECT_EQ(f.dev->modem.calls(), dropped);

    f.take(sio_count(f.p) - 3073);
    EXPECT_EQ(sio_count(f.p), 3073);
    EXPECT_EQ(f.dev->modem.calls(), dropped);
    f.take(1);  // 3072 left
    std::vector<modemcall> raised = dropped;
    raised.push_back({true, r.lines});
    EXPECT_EQ(f.dev->modem.calls(), raised);
    f.take(100);
    EXPECT_EQ(f.dev->modem.calls(), raised);
  }
}

TEST(sio_device, a_failed_device_keeps_what_was_received_and_never_spins) {
  fakeport f;
  ASSERT_EQ(f.open(), 0);
  f.feed("xy");
  f.dev->fail();
  ASSERT_TRUE(waitfor([&] {
    std::lock_guard<std::mutex> g(f.p.lock);
    return f.p.failed;
  }));
  uint64_t waits = f.dev->waits();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_LE(f.dev->waits(), waits + 1);
  EXPECT_EQ(f.take(5), "xy");
  int queued = 0;
  while (queued < 1000 && sio_putc(f.p, 'z') == 0) ++queued;
  EXPECT_EQ(queued, 511);
  sio_close(f.p);  // must return although the device is dead
  EXPECT_EQ(sio_putc(f.p, 'z'), -1);
}

TEST(sio_device, an_idle_port_sleeps) {
  fakeport f;
  ASSERT_EQ(f.open(), 0);
  ASSERT_EQ(sio_putc(f.p, 'a'), 0);
  ASSERT_TRUE(waitfor([&] { return f.dev->sent() == "a"; }));
  uint64_t waits = f.dev->waits();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_LE(f.dev->waits(), waits + 1);
}

}  // namespace
}  // namespace kob
