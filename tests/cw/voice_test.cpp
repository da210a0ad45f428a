// The voice memories on the CW input mode's keys: files found by number, phone modes only, the
// auto-repeat CQ, ESC, and the messages of files that cannot be played. The default PCM of this
// process goes to a raw file (ALSA's file plugin).
#include <gtest/gtest.h>

#include <string>

#include "cw/cwfixture.h"
#include "cw/winkeyer.h"
#include "cw/wkfarend.h"
#include "platform/keycodes.h"
#include "platform/testing/recordkeyline.h"
#include "support/alsafile.h"
#include "platform/voicerecord.h"
#include "support/waitfor.h"
#include "term/keyin.h"

namespace kob {
namespace {

using testing::waitfor;

std::string wav(int ms) {
  wavsound s;
  s.rate = 8000;
  s.channels = 1;
  s.samples.assign(static_cast<size_t>(8 * ms), 1000);
  std::vector<uint8_t> b = wav_bytes(s);
  return std::string(b.begin(), b.end());
}

logrec phone(std::string_view call, const char* mode = "SSB") {
  logrec r = testing::cwqso(call);
  r.set(f_mode, mode);
  return r;
}

struct voicebench : testing::cwbench {
  explicit voicebench(int rsx = 11) : cwbench(rsx) {
    testing::capture_file();
    cw.dev.voice.folder = dir.path;
    memory(2, "5NN|5NN_!N");
  }
  voicestatus st() const { return cw.player ? cw.player->status() : voicestatus{}; }
  // The PTT of the link, recorded; ptt is set once cw_start opened it.
  testing::recordkeyline* ptt = nullptr;
  void record_ptt() {
    cw.dev.ptt = [this] {
      auto v = std::make_unique<testing::recordkeyline>(tm.clk);
      ptt = v.get();
      return std::unique_ptr<keyline>(std::move(v));
    };
  }
};

TEST(Voice, PhoneModesPlayTheFileOfTheMemoryAndCwModesSendCw) {
  struct row {
    const char* mode;
    bool voice;
  };
  const row rows[] = {{"SSB", true}, {"LSB", true}, {"AM", true}, {"FM", true}, {"CW", false}, {"RTTY", false}};
  for (const row& r : rows) {
    SCOPED_TRACE(r.mode);
    voicebench b;
    b.dir.write("voice2.wav", wav(200));  // found without regard to case
    ASSERT_EQ(cw_start(b.l), 0);
    EXPECT_EQ(cw_fkey(b.l, phone("JA1ABC", r.mode), fskey::f(2)), 1);
    EXPECT_EQ(keyer_waiting(b.cw.ky) > 0, !r.voice) << "CW is keyed only outside the phone modes";
    if (!r.voice) continue;
    ASSERT_TRUE(waitfor([&] { return b.st().done == 1; }));
    EXPECT_FALSE(b.st().failed);
    EXPECT_EQ(b.st().frames, 1600u);
  }
}

TEST(Voice, TheWayOutStopsTheMessageAndLetsThePttGo) {
  voicebench b;
  b.dir.write("VOICE1.WAV", wav(5000));
  b.record_ptt();
  ASSERT_EQ(cw_start(b.l), 0);
  EXPECT_EQ(cw_fkey(b.l, phone("JA1ABC"), fskey::f(1)), 1);
  ASSERT_TRUE(waitfor([&] { return b.st().frames > 0; }));
  cw_stop(b.l);
  ASSERT_TRUE(waitfor([&] { return !b.st().playing; }));
  EXPECT_LT(b.st().frames, 40000u);
  ASSERT_TRUE(b.ptt);
  EXPECT_FALSE(b.ptt->down());
}

TEST(Voice, NoFolderLeavesTheKeysToCw) {
  testing::cwbench b(11);
  b.memory(2, "5NN");
  ASSERT_EQ(cw_start(b.l), 0);
  EXPECT_EQ(cw_fkey(b.l, phone("JA1ABC"), fskey::f(2)), 1);
  EXPECT_EQ(keyer_waiting(b.cw.ky), 3);
  EXPECT_FALSE(b.cw.player);
}

TEST(Voice, AFileThatCannotBePlayedGivesItsMessageAndNothingPlays) {
  struct row {
    const char* name;
    std::string bytes;  // empty: no file
    const char* message;
  };
  std::string cut = wav(100);
  cut.resize(cut.size() - 10);
  const row rows[] = {
      {"missing", "", "VOICE3.WAV がありません。"},
      {"not WAV", "ID3\x04 an mp3", "VOICE3.WAV は WAV ではありません。"},
      {"cut", cut, "VOICE3.WAV は途中で切れています。"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    voicebench b;
    if (!r.bytes.empty()) b.dir.write("VOICE3.WAV", r.bytes);
    ASSERT_EQ(cw_start(b.l), 0);
    int beeps = b.tm.bz.beeps();
    EXPECT_EQ(cw_fkey(b.l, phone("JA1ABC"), fskey::f(3)), 1);
    EXPECT_EQ(b.tm.bz.beeps(), beeps + 1);
    EXPECT_EQ(b.window_row(1), testing::show(r.message));
    EXPECT_EQ(b.st().done, 0u) << "nothing plays";
    EXPECT_FALSE(b.st().playing);
  }
}

// KOB_PTT=keyer: a voice message keys the PTT output of the keyer in the serial line's place; with
// the printer-port keyer there is none, which the notice says, and the message goes out without.
TEST(Voice, KeyerPttIsTheWinKeyersOwn) {
  {
    testing::wkfarend far;
    voicebench b(7);
    b.cw.dev.serial = [&far] { return std::unique_ptr<serialdev>(winkeyer::open(winkeyerspec{far.slave})); };
    b.cw.dev.ptt_keyer = true;
    b.cw.dev.ptt_notice = "NOPTT";
    b.cw.dev.ptt_lead_ms = 0;
    b.cw.dev.ptt_tail_ms = 0;
    b.dir.write("VOICE1.WAV", wav(400));
    ASSERT_EQ(cw_start(b.l), 0);
    ASSERT_TRUE(b.cw.serialopen);
    EXPECT_TRUE(waitfor([&] { return far.has_command(std::string{0x09, 0x07}); })) << "its PTT set up";
    EXPECT_EQ(cw_fkey(b.l, phone("JA1ABC"), fskey::f(1)), 1);
    ASSERT_TRUE(waitfor([&] { return far.keyed(); }));
    ASSERT_TRUE(waitfor([&] { return b.st().done == 1; }));
    EXPECT_TRUE(waitfor([&] { return !far.keyed(); })) << "let go at the message's end";
    EXPECT_EQ(b.window_row(1).find("NOPTT"), std::string::npos);
    cw_stop(b.l);
  }
  voicebench b;
  b.cw.dev.ptt_keyer = true;
  b.cw.dev.ptt_notice = "NOPTT";
  b.dir.write("VOICE1.WAV", wav(200));
  ASSERT_EQ(cw_start(b.l), 0);
  EXPECT_NE(b.window_row(1).find("NOPTT"), std::string::npos) << b.window_row(1);
  EXPECT_EQ(cw_fkey(b.l, phone("JA1ABC"), fskey::f(1)), 1);
  EXPECT_TRUE(waitfor([&] { return b.st().done == 1; }));
}

TEST(Voice, TheAutoRepeatPlaysTheVoiceCqAndEscStopsItAndTheMessage) {
  voicebench b;
  b.cfg.rsa = 30;
  b.dir.write("VOICE1.WAV", wav(5000));
  b.record_ptt();
  ASSERT_EQ(cw_start(b.l), 0);
  cw_keylabels(b.l);
  logrec line = phone("JA1ABC");
  EXPECT_EQ(cw_fkey(b.l, line, fskey::f(1)), 1);
  ASSERT_TRUE(cw_repeating(b.l));
  ASSERT_TRUE(waitfor([&] { return b.st().frames > 0; }));
  EXPECT_EQ(keyer_waiting(b.cw.ky), 0) << "no CW in a phone mode";
  int64_t first = b.st().asked_ns;
  for (int s = 0; s < 30; ++s) cw_second(b.l);
  EXPECT_GT(b.st().asked_ns, first) << "played again after RSA= seconds";
  EXPECT_EQ(cw_fkey(b.l, line, key::esc), 0);
  EXPECT_FALSE(cw_repeating(b.l));
  ASSERT_TRUE(waitfor([&] { return !b.st().playing; }));
  EXPECT_LT(b.st().frames, 40000u) << "stopped in the middle";
  ASSERT_TRUE(b.ptt);
  EXPECT_FALSE(b.ptt->down()) << "the PTT let go";
}

}  // namespace
}  // namespace kob

namespace kob {
namespace {

TEST(VoiceRecord, F10RecordsAMemoryWithItsLevelShownAndReturnKeepsIt) {
  for (bool keep : {true, false}) {
    SCOPED_TRACE(keep ? "RETURN" : "ESC");
    voicebench b;
    ASSERT_EQ(cw_start(b.l), 0);
    b.tm.keys.push("4");
    auto started = std::chrono::steady_clock::now();
    bool pushed = false;
    std::string levelrow;
    b.tm.keys.on_empty = [&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      if (pushed || std::chrono::steady_clock::now() - started < std::chrono::milliseconds(400)) return;
      levelrow = b.window_row(b.cfg.rsh - 1);
      b.tm.keys.push(keep ? "\r" : "\x1b");
      pushed = true;
    };
    EXPECT_EQ(cw_fkey(b.l, phone("JA1ABC"), fskey::f(10)), 1);
    EXPECT_NE(levelrow.find(testing::show("録音中 VOICE4.WAV")), std::string::npos) << levelrow;
    EXPECT_NE(levelrow.find("[========="), std::string::npos) << "the level of the tone: " << levelrow;
    wavread r = wav_load(b.dir.path + "VOICE4.WAV");
    if (!keep) {
      EXPECT_EQ(r.fault, wavfault::missing);
      continue;
    }
    ASSERT_EQ(r.fault, wavfault::none);
    EXPECT_EQ(r.sound.rate, record_rate);
    ASSERT_GT(r.sound.samples.size(), 1600u);
    EXPECT_EQ(std::abs(int{r.sound.samples[800]}), testing::captured_level);
    EXPECT_LT(r.sound.samples.size(), static_cast<size_t>(record_rate) * 20) << "as long as it took, not more";
    // The memory plays back as it was recorded.
    EXPECT_EQ(cw_fkey(b.l, phone("JA1ABC"), fskey::f(4)), 1);
    ASSERT_TRUE(waitfor([&] { return b.st().done == 1; }));
    EXPECT_EQ(b.st().frames, r.sound.samples.size());
  }
}

}  // namespace
}  // namespace kob
