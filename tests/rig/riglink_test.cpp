// The rig link against a real rigctld serving the library's dummy radio on the loopback.
#include "rig/riglink.h"
#include "rig/rigptt.h"
#include "rig/rigserial.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <thread>

#include "support/keyedchild.h"
#include "support/rigctld.h"
#include "support/waitfor.h"

namespace kob {
namespace {

using namespace std::chrono_literals;

class riglinktest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing::rigctld::installed()) GTEST_SKIP() << "rigctld is not installed";
    d.start();
    ASSERT_TRUE(d.ready());
  }
  std::string where() { return d.where(); }
  riglink::timing fast{100, 200, 3, 200, 500};
  testing::rigctld d;
};

TEST(rigspec, Settings) {
  struct row {
    std::string_view text;
    bool ok;
    int model;
    std::string_view address;
    int rate;
  } rows[] = {
      {"127.0.0.1:4533", true, 0, "127.0.0.1:4533", 0},
      {"shack", true, 0, "shack:4532", 0},
      {"3073,/dev/ttyUSB0,19200", true, 3073, "/dev/ttyUSB0", 19200},
      {"1,/dev/null", true, 1, "/dev/null", 0},
      {"", false, 0, "", 0},
      {"x,/dev/ttyUSB0", false, 0, "", 0},
      {"3073,", false, 0, "", 0},
      {"3073,/dev/ttyUSB0,fast", false, 0, "", 0},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.text);
    auto spec = rigspec_parse(r.text);
    ASSERT_EQ(spec.has_value(), r.ok);
    if (!r.ok) continue;
    EXPECT_EQ(spec->model, r.model);
    EXPECT_EQ(spec->address, r.address);
    EXPECT_EQ(spec->rate, r.rate);
  }
}

TEST_F(riglinktest, FollowsTheRadio) {
  ASSERT_TRUE(d.rigctl("F 7012000 M CW 500"));
  riglink link(*rigspec_parse(where()), fast);
  ASSERT_TRUE(testing::waitfor([&] { return link.status().up && link.status().hz == 7'012'000; }, 10000));
  EXPECT_EQ(link.status().mode, "CW");
  pollfd p{link.wakefd(), POLLIN, 0};
  EXPECT_EQ(poll(&p, 1, 0), 1) << "a change wakes the key wait";
  link.drain();
  EXPECT_EQ(poll(&p, 1, 0), 0);

  ASSERT_TRUE(d.rigctl("F 14250000 M USB 2400"));
  ASSERT_TRUE(testing::waitfor([&] { return link.status().hz == 14'250'000; }, 10000));
  EXPECT_EQ(link.status().mode, "USB");
}

// A spot taken: the radio to its frequency and the mode found for it; no mode leaves the radio's.
TEST_F(riglinktest, ASpotTakenSetsTheRadiosFrequencyAndMode) {
  ASSERT_TRUE(d.rigctl("F 14250000 M USB 2400"));
  riglink link(*rigspec_parse(where()), fast);
  ASSERT_TRUE(testing::waitfor([&] { return link.status().up && link.status().mode == "USB"; }, 10000));
  const struct {
    int64_t hz;
    std::string_view mode, reads;
  } rows[] = {
      {7'012'000, "CW", "CW"},
      {7'041'000, "PKTUSB", "PKTUSB"},
      {7'045'000, "", "PKTUSB"},
      {14'260'000, "USB", "USB"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.hz);
    link.tune(r.hz, r.mode);
    EXPECT_TRUE(testing::waitfor(
        [&] { return link.status().hz == r.hz && link.status().mode == r.reads; }, 10000))
        << link.status().hz << " " << link.status().mode;
  }
}

TEST_F(riglinktest, CwGoesThroughTheRadiosKeyer) {
  riglink link(*rigspec_parse(where()), fast);
  ASSERT_TRUE(testing::waitfor([&] { return link.status().up; }, 10000));
  link.speed(28);
  link.morse("CQ TEST DE JA1ZZZ TEST");
  ASSERT_TRUE(testing::waitfor(
      [&] { return d.trace().find("b 'currVFO' ' CQ TEST DE JA1ZZZ TEST'") != std::string::npos; },
      10000))
      << d.trace().substr(0, 2000);
  EXPECT_NE(d.trace().find("KEYSPD"), std::string::npos);
  link.morse_stop();
  EXPECT_TRUE(testing::waitfor([&] { return d.trace().find("stop_morse") != std::string::npos; }, 10000));
}

TEST_F(riglinktest, TheCwLinksBytesAsTheRadiosText) {
  riglink link(*rigspec_parse(where()), fast);
  ASSERT_TRUE(testing::waitfor([&] { return link.status().up; }, 10000));
  rigserial line(link);
  EXPECT_EQ(line.wait(sioready::write, 0), static_cast<int>(sioready::write));
  const uint8_t memory[] = "cq test de ja1zzz\r\x15\x15";
  EXPECT_EQ(line.write(memory, sizeof memory - 1), static_cast<int>(sizeof memory - 1));
  EXPECT_EQ(line.wpm(), keyer_start_wpm + 2);
  ASSERT_TRUE(testing::waitfor(
      [&] { return d.trace().find("b 'currVFO' ' CQ TEST DE JA1ZZZ'") != std::string::npos; }, 10000))
      << d.trace().substr(0, 2000);
  EXPECT_TRUE(testing::waitfor([&] { return d.trace().find("KEYSPD 19") != std::string::npos; }, 10000));
  const uint8_t stop[] = {3};
  line.write(stop, 1);
  EXPECT_TRUE(testing::waitfor([&] { return d.trace().find("stop_morse") != std::string::npos; }, 10000));
}

TEST_F(riglinktest, ThePttGoesThroughTheRadioAndIsLetGoWithTheLink) {
  auto ptt_calls = [&] {
    std::string t = d.trace();
    int n = 0;
    for (size_t at = 0; (at = t.find("rigctl_set_ptt: ptt=", at)) != std::string::npos; ++at) ++n;
    return n;
  };
  {
    riglink link(*rigspec_parse(where()), fast);
    ASSERT_TRUE(testing::waitfor([&] { return link.status().up; }, 10000));
    rigptt ptt(link);
    EXPECT_TRUE(ptt.releasable()) << "a spare connection to rigctld for a fatal signal";
    ptt.on();
    ASSERT_TRUE(testing::waitfor([&] { return ptt_calls() == 1; }, 10000)) << d.trace().substr(0, 3000);
    ASSERT_TRUE(d.rigctl("t"));
    ptt.off();
    ASSERT_TRUE(testing::waitfor([&] { return ptt_calls() == 2; }, 10000));
    ptt.on();
    ASSERT_TRUE(testing::waitfor([&] { return ptt_calls() == 3; }, 10000));
  }
  // The link ended with the PTT still keyed: it was let go on the way out.
  EXPECT_TRUE(testing::waitfor([&] { return ptt_calls() == 4; }, 10000)) << ptt_calls();
}

// A radio the rig library drives itself, keyed in a child process that a fatal signal then ends.
TEST_F(riglinktest, AFatalSignalLetsTheRadiosPttGoFirst) {
  using testing::childend;
  const struct {
    const char* name;
    childend how;
    int sig;
  } rows[] = {
      {"an end", childend::term, SIGTERM},
      {"a hangup", childend::hangup, SIGHUP},
      {"a crash", childend::segv, SIGSEGV},
      {"an abort", childend::abort, SIGABRT},
  };
  for (const auto& rw : rows) {
    SCOPED_TRACE(rw.name);
    ASSERT_EQ(d.ptt(), "0");
    testing::keyedchild c([&] { return testing::keyed_radio(where(), fast); }, rw.how);
    ASSERT_TRUE(c.keyed(15000));
    ASSERT_TRUE(testing::waitfor([&] { return d.ptt() == "1"; }, 10000));
    c.end();
    int st = c.reaped(5000);
    ASSERT_TRUE(WIFSIGNALED(st)) << st;
    EXPECT_EQ(WTERMSIG(st), rw.sig) << "the signal still ends the program";
    EXPECT_EQ(d.ptt(), "0") << "the PTT was let go before the program ended";
  }
}

// Through rigctld the spare connection lets the PTT go at once; a daemon started again leaves it
// dead, and the thread still lets go the PTT keyed through the reconnected link.
TEST_F(riglinktest, AFatalSignalLetsThePttGoThroughADaemonStartedAgain) {
  testing::keyedchild c(
      [&]() -> std::shared_ptr<void> {
        auto link = std::make_shared<riglink>(*rigspec_parse(where()), fast);
        auto ptt = std::make_shared<rigptt>(*link);
        for (int i = 0; i < 200 && !link->status().up; ++i) usleep(50000);
        if (!ptt->releasable() || !link->status().up) return nullptr;
        ptt->on();
        for (int i = 0; i < 400 && link->status().up; ++i) usleep(50000);  // the daemon goes
        for (int i = 0; i < 400 && !link->status().up; ++i) usleep(50000);  // and comes back
        if (!link->status().up) return nullptr;
        ptt->off();  // the daemon's radio starts unkeyed: keyed again through the new connection
        ptt->on();
        return std::make_shared<std::pair<std::shared_ptr<riglink>, std::shared_ptr<rigptt>>>(link, ptt);
      },
      testing::childend::term);
  ASSERT_TRUE(testing::waitfor([&] { return d.ptt() == "1"; }, 10000));
  d.stop();
  d.start();
  ASSERT_TRUE(d.ready());
  ASSERT_TRUE(c.keyed(20000));
  ASSERT_TRUE(testing::waitfor([&] { return d.ptt() == "1"; }, 10000));
  c.end();
  int st = c.reaped(5000);
  ASSERT_TRUE(WIFSIGNALED(st)) << st;
  EXPECT_EQ(WTERMSIG(st), SIGTERM) << "no SIGPIPE from the dead connection";
  EXPECT_EQ(d.ptt(), "0");
}

// A radio that stopped answering holds the end back no longer than the handler's bound.
TEST_F(riglinktest, AFatalSignalNeverWaitsLongForARadioGoneSilent) {
  for (testing::childend how : {testing::childend::term, testing::childend::segv}) {
    testing::keyedchild c([&] { return testing::keyed_radio(where(), fast); }, how);
    ASSERT_TRUE(c.keyed(15000));
    ASSERT_TRUE(testing::waitfor([&] { return d.ptt() == "1"; }, 10000));
    kill(d.pid, SIGSTOP);
    c.end();
    int st = c.reaped(3000);
    kill(d.pid, SIGCONT);
    ASSERT_TRUE(WIFSIGNALED(st)) << "ended within the bound";
    EXPECT_EQ(WTERMSIG(st), how == testing::childend::term ? SIGTERM : SIGSEGV);
    ASSERT_TRUE(d.rigctl("T 0"));
  }
}

TEST_F(riglinktest, DaemonGoneAndBack) {
  riglink link(*rigspec_parse(where()), fast);
  ASSERT_TRUE(testing::waitfor([&] { return link.status().up; }, 10000));
  uint32_t before = link.status().changes;
  d.stop();
  ASSERT_TRUE(testing::waitfor([&] { return !link.status().up; }, 10000));
  EXPECT_EQ(link.status().changes, before + 1) << "the loss is one change, not one per retry";
  std::this_thread::sleep_for(600ms);
  EXPECT_EQ(link.status().changes, before + 1);
  d.start();
  ASSERT_TRUE(d.ready());
  ASSERT_TRUE(testing::waitfor([&] { return link.status().up; }, 10000));
}

TEST_F(riglinktest, NoDaemonNeverHoldsTheCaller) {
  d.stop();
  auto t0 = std::chrono::steady_clock::now();
  {
    riglink link(*rigspec_parse(where()), fast);
    link.morse("CQ TEST");
    link.morse_stop();
    std::this_thread::sleep_for(300ms);
    EXPECT_FALSE(link.status().up);
  }
  auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - t0);
  EXPECT_LT(took.count(), 3000) << "closing waits for at most one try";
}

}  // namespace
}  // namespace kob
