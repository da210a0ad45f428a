// The side tone through ALSA, keyed by the real keyer on the real timer: a test configuration sends
// the default PCM to a file, and the samples are read back against the keyed elements.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>  // std::chrono durations; <chrono> itself cannot be compiled to CP932
#include <vector>

#include "cw/keyer.h"
#include "platform/sidetone.h"
#include "support/alsafile.h"
#include "platform/testing/fakes.h"
#include "support/waitfor.h"

namespace kob {
namespace {

using testing::waitfor;

using testing::timedline;

using testing::capture_file;
using testing::samples;

// Where the tone is on: the peak of each millisecond against half the full level.
std::vector<std::pair<size_t, bool>> edges(const std::vector<int16_t>& s, int rate) {
  std::vector<std::pair<size_t, bool>> out;
  const size_t window = static_cast<size_t>(rate / 1000);
  int peak_all = 0;
  for (int16_t v : s) peak_all = std::max(peak_all, std::abs(int{v}));
  bool on = false;
  for (size_t at = 0; at + window <= s.size(); at += window) {
    int peak = 0;
    for (size_t i = at; i < at + window; ++i) peak = std::max(peak, std::abs(int{s[i]}));
    bool now = peak > peak_all / 2;
    if (now != on) out.emplace_back(at, now);
    on = now;
  }
  return out;
}

// One keying of PARIS through the keyer, the tone's samples read back from the file.
struct keyedrun {
  std::vector<std::pair<int64_t, bool>> keyed;
  sidetone::timing when;
  std::vector<int16_t> samples;
};

keyedrun key_paris(const sidetonesettings& set, const std::string& file) {
  keyedrun run;
  std::unique_ptr<sidetone> tone = sidetone::open(set);
  if (!tone) return run;
  threadtimer timer;
  timedline line;
  keyer k;
  k.timer = &timer;
  k.line = &line;
  k.tone = tone.get();
  keyer_start(k);
  keyer_keying(k, true);
  keyer_monitor(k, true);
  for (char c : std::string("PARIS")) keyer_put(k, static_cast<uint8_t>(c), false);
  EXPECT_TRUE(waitfor([&] { return keyer_idle(k); }, 20000));
  keyer_stop(k);
  // The tone's thread writes ahead in periods: let it write past the last key-up before it ends.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  run.when = tone->when();
  tone.reset();  // the thread ends and the file is complete
  {
    std::lock_guard<std::mutex> g(line.m);
    run.keyed = line.changes;
  }
  run.samples = samples(file);
  return run;
}

// True when a key change fell in a long stall of the tone's thread: from where it stopped writing
// (a latency before the samples of one stretch end) to where the next stretch starts. The tone
// takes the key as it stands when it writes again, as a sound card plays it, so an edge keyed in
// a stall of more than 20 ms is heard later than the bound below, and an element within it not at
// all. The stalls of a few milliseconds a busy machine gives all the time stay within the bound.
bool keyed_in_a_long_stall(const keyedrun& run, const sidetonesettings& set) {
  const double frame_ns = 1e9 / set.rate;
  const std::vector<sidetone::stretch>& st = run.when.stretches;
  for (size_t i = 1; i < st.size(); ++i) {
    double ends = static_cast<double>(st[i - 1].start_ns) +
                  static_cast<double>(st[i].first_frame - st[i - 1].first_frame) * frame_ns;
    double from = ends - set.latency_us * 1e3, to = static_cast<double>(st[i].start_ns);
    if (to - from <= 20e6) continue;
    for (const auto& change : run.keyed) {
      double t = static_cast<double>(change.first);
      if (t >= from && t <= to) return true;
    }
  }
  return false;
}

TEST(SideTone, FollowsTheKeyedElementsAtItsPitch) {
  std::string file = capture_file();
  sidetonesettings set;
  set.hz = 800;
  // A run where the machine kept the tone's thread from the processor while the key changed says
  // nothing of the tone: the keying is tried again, and only a run the thread kept up with is judged.
  keyedrun run;
  bool judged = false;
  for (int attempt = 0; attempt < 5 && !judged; ++attempt) {
    run = key_paris(set, file);
    ASSERT_FALSE(run.when.stretches.empty()) << "the test configuration did not open or was never keyed";
    judged = !keyed_in_a_long_stall(run, set);
  }
  if (!judged) GTEST_SKIP() << "the tone's thread was held off the processor in every run";

  ASSERT_EQ(run.keyed.size(), 2u * 14);  // PARIS: 14 elements
  const std::vector<int16_t>& s = run.samples;
  ASSERT_FALSE(s.empty());
  std::vector<std::pair<size_t, bool>> heard = edges(s, set.rate);
  ASSERT_EQ(heard.size(), run.keyed.size());

  // The samples stand in time from where the stream started; each edge is heard after the key's
  // and well within a dot (70 ms). The tone's thread keeps it within about 6 ms on a quiet
  // machine; the bound leaves room for a test machine busy with other tests, where a thread can
  // be held off the processor for a few milliseconds.
  const double frame_ns = 1e9 / set.rate;
  for (size_t i = 0; i < run.keyed.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(heard[i].second, run.keyed[i].second);
    sidetone::stretch in = run.when.stretches.front();
    for (const sidetone::stretch& st : run.when.stretches)
      if (st.first_frame <= heard[i].first) in = st;
    double at = static_cast<double>(in.start_ns) + static_cast<double>(heard[i].first - in.first_frame) * frame_ns;
    double late_ms = (at - static_cast<double>(run.keyed[i].first)) / 1e6;
    EXPECT_GE(late_ms, -1.0);
    EXPECT_LE(late_ms, 30.0);
  }
  // The pitch, from the zero crossings of the first dash (the second element of P).
  size_t from = heard[2].first, to = heard[3].first;
  int crossings = 0;
  for (size_t i = from + 1; i < to; ++i)
    if ((s[i - 1] < 0) != (s[i] < 0)) ++crossings;
  double hz = crossings / 2.0 / (static_cast<double>(to - from) / set.rate);
  EXPECT_NEAR(hz, 800.0, 10.0);
}

TEST(SideTone, PitchFromTheEnvironment) {
  struct row {
    const char* value;
    int hz;
  } rows[] = {{"", 700}, {"600", 600}, {"2000", 2000}, {"199", 700}, {"2001", 700}, {"6OO", 700}, {"-700", 700}};
  for (const row& r : rows) {
    SCOPED_TRACE(r.value);
    kob::testing::mapenv env;
    env.vars["KOB_TONE"] = r.value;
    EXPECT_EQ(sidetone_pitch(env), r.hz);
  }
  kob::testing::mapenv none;
  EXPECT_EQ(sidetone_pitch(none), 700);
}

}  // namespace
}  // namespace kob
