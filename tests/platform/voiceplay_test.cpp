// The voice player through ALSA's file plugin (the default PCM of this process goes to a raw file),
// with the PTT on a line that notes its changes on the real clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "platform/voiceplay.h"
#include "support/alsafile.h"
#include "support/waitfor.h"

namespace kob {
namespace {

using testing::capture_file;
using testing::timedline;
using testing::waitfor;

// The values step by 37 and wrap within -10000..9999, so they fit int16_t. 37 shares no factor
// with 20000, so no value recurs within 20000 samples: the 2000 samples of 250 ms at rate 8000 are
// all different and can match at one offset only.
std::shared_ptr<const wavsound> ramp(int ms, int rate = 8000) {
  auto s = std::make_shared<wavsound>();
  s->rate = rate;
  s->channels = 1;
  for (int i = 0; i < rate * ms / 1000; ++i) s->samples.push_back(static_cast<int16_t>((i * 37) % 20000 - 10000));
  return s;
}

// Looks for one unbroken run, so a lost or doubled sample inside the message fails, while whatever
// the file holds before or after it does not matter.
bool contains(const std::vector<int16_t>& all, const std::vector<int16_t>& part) {
  return std::search(all.begin(), all.end(), part.begin(), part.end()) != all.end();
}

constexpr int64_t ms = 1000000;

TEST(VoicePlayer, PlaysEverySampleWithThePttAroundThem) {
  std::string file = capture_file();
  timedline ptt;
  auto sound = ramp(250);
  {
    // The inner block destroys the player before the capture file is read and the line's changes
    // are counted.
    voiceplayer p;
    p.play(sound, &ptt, 50, 100);
    ASSERT_TRUE(waitfor([&] { return p.status().done == 1; }));
    voicestatus st = p.status();
    EXPECT_FALSE(st.failed);
    EXPECT_EQ(st.frames, sound->samples.size());
    EXPECT_GE(st.first_ns - st.ptt_ns, 50 * ms) << "the lead";
  }
  EXPECT_TRUE(contains(testing::samples(file), sound->samples));
  std::lock_guard g(ptt.m);
  ASSERT_EQ(ptt.changes.size(), 2u);
  EXPECT_TRUE(ptt.changes[0].second);
  EXPECT_FALSE(ptt.changes[1].second);
  // 400 ms less 5 ms of slack, and only a lower bound, so a slow machine cannot fail it.
  EXPECT_GE(ptt.changes[1].first - ptt.changes[0].first, (50 + 250 + 100) * ms - 5 * ms)
      << "lead, the message and the tail";
}

TEST(VoicePlayer, StopAndThePlayersEndLetThePttGoBeforeTheMessageIsOver) {
  capture_file();
  // In the second pass nothing calls stop(), so the release must come from the destructor; ptt is
  // declared outside the block because it has to outlive the player.
  for (bool by_stop : {true, false}) {
    SCOPED_TRACE(by_stop ? "stop" : "the player's end");
    timedline ptt;
    auto sound = ramp(5000);
    {
      voiceplayer p;
      p.play(sound, &ptt, 0, 0);
      ASSERT_TRUE(waitfor([&] { return p.status().frames > 0; }));
      if (by_stop) {
        p.stop();
        ASSERT_TRUE(waitfor([&] { return p.status().done == 1; }));
        EXPECT_LT(p.status().frames, sound->samples.size());
        EXPECT_FALSE(p.status().playing);
      }
    }
    std::lock_guard g(ptt.m);
    ASSERT_EQ(ptt.changes.size(), 2u);
    EXPECT_FALSE(ptt.changes.back().second);
  }
}

TEST(VoicePlayer, ANewMessageEndsTheOneBeforeIt) {
  capture_file();
  timedline ptt;
  voiceplayer p;
  p.play(ramp(5000), &ptt, 0, 0);
  ASSERT_TRUE(waitfor([&] { return p.status().frames > 0; }));
  auto second = ramp(100);
  p.play(second, &ptt, 0, 0);
  // The interrupted message counts as done too, hence 2, while frames belongs to the latest
  // message alone: 800 here.
  ASSERT_TRUE(waitfor([&] { return p.status().done == 2; }));
  EXPECT_EQ(p.status().frames, second->samples.size());
  std::lock_guard g(ptt.m);
  EXPECT_FALSE(ptt.changes.back().second);
}

TEST(VoicePlayer, AStopRightAfterTheKeyEndsTheMessageBeforeItStarts) {
  capture_file();
  timedline ptt;
  voiceplayer p;
  for (int i = 1; i <= 20; ++i) {
    p.play(ramp(1000), &ptt, 0, 0);
    p.stop();
    // Each round must add exactly one to done, even when the stop comes before any sample is
    // played.
    ASSERT_TRUE(waitfor([&] { return p.status().done == static_cast<uint64_t>(i); })) << i;
    EXPECT_FALSE(p.status().playing);
  }
  EXPECT_TRUE(waitfor([&] { return !ptt.down(); }));
}

TEST(VoicePlayer, ADeviceThatDoesNotOpenKeysNothing) {
  capture_file();
  timedline ptt;
  voiceplayer p(voicesettings{"nosuchdevice"});
  p.play(ramp(100), &ptt, 50, 50);
  ASSERT_TRUE(waitfor([&] { return p.status().done == 1; }));
  EXPECT_TRUE(p.status().failed);
  std::lock_guard g(ptt.m);
  // A 50 ms lead was asked for, yet the line must not change at all, so the device has to open
  // before the PTT is keyed.
  EXPECT_TRUE(ptt.changes.empty());
}

}  // namespace
}  // namespace kob
