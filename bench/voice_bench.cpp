// The voice memories: from the key (F1 in a phone mode, through the CW link's keys) to the PTT and
// to the first sample handed to the sound device, and the CPU a second of playback costs. The
// default PCM goes to ALSA's null device through the file plugin, as in the tests, so the figures
// are the program's own and not a sound card's. And the time from a fatal signal (an end, a crash)
// to the end of a program keyed through a radio the rig library drives itself (and through the
// rigctld setting, whose spare connection goes first): the PTT is let go before the program ends. The radio is rigctld's dummy, whose trace shows when it took the PTT
// off; the library waits 50 ms after every PTT switch, and the dummy as long again. And the same
// through a WinKeyer's own PTT (KOB_PTT=keyer), whose far end on a pseudo-terminal notes the PTT
// off the handler wrote.
#include <benchmark/benchmark.h>
#include <time.h>

#include <memory>
#include <string>
#include <thread>
#include <utility>

#include "cw/cwfixture.h"
#include "cw/winkeyer.h"
#include "cw/wkfarend.h"
#include "platform/keycodes.h"
#include "support/alsafile.h"
#include "support/keyedchild.h"
#include "support/rigctld.h"

namespace {

using namespace kob;

int64_t cpu_ns() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return int64_t{t.tv_sec} * 1000000000 + t.tv_nsec;
}

std::string wav(int seconds) {
  wavsound s;
  s.rate = 16000;
  s.channels = 1;
  for (int i = 0; i < s.rate * seconds; ++i) s.samples.push_back(static_cast<int16_t>((i * 97) % 16000 - 8000));
  std::vector<uint8_t> b = wav_bytes(s);
  return std::string(b.begin(), b.end());
}

struct voicestation {
  testing::cwbench b{11};
  logrec line = testing::cwqso("JA1ABC");
  voicestation(int seconds) {
    testing::capture_file();
    b.cw.dev.voice.folder = b.dir.path;
    b.dir.write("VOICE1.WAV", wav(seconds));
    b.cw.dev.ptt = [] { return keyline_open(keyline_parse("none")); };
    b.cw.dev.ptt_lead_ms = b.cw.dev.ptt_tail_ms = 0;  // the program's own delay, without the set lead
    line.set(f_mode, "SSB");
    cw_start(b.l);
  }
  voicestatus st() const { return b.cw.player ? b.cw.player->status() : voicestatus{}; }
  // Looks every step_us: short for the latencies, long where the looking must not cost CPU.
  void wait(auto done, int step_us = 200) {
    while (!done()) std::this_thread::sleep_for(std::chrono::microseconds(step_us));
  }
};

void BM_KeyToPttAndFirstSample(benchmark::State& state) {
  voicestation v(5);
  double to_ptt = 0, to_sample = 0;
  for (auto _ : state) {
    uint64_t before = v.st().done;
    int64_t key = monotonic_ns();
    cw_fkey(v.b.l, v.line, fskey::f(1));
    v.wait([&] { return v.st().first_ns != 0 && v.st().ptt_ns != 0; });
    voicestatus st = v.st();
    to_ptt += static_cast<double>(st.ptt_ns - key) / 1000;
    to_sample += static_cast<double>(st.first_ns - key) / 1000;
    voice_stop(v.b.l);
    v.wait([&] { return v.st().done > before; });
  }
  state.counters["key_to_ptt_us"] = benchmark::Counter(to_ptt, benchmark::Counter::kAvgIterations);
  state.counters["key_to_first_sample_us"] = benchmark::Counter(to_sample, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_KeyToPttAndFirstSample)->Iterations(50)->Unit(benchmark::kMillisecond);

void BM_PlaybackCpuPerSecond(benchmark::State& state) {
  constexpr int seconds = 3;
  voicestation v(seconds);
  double cpu_ms = 0;
  for (auto _ : state) {
    uint64_t before = v.st().done;
    int64_t cpu0 = cpu_ns();
    cw_fkey(v.b.l, v.line, fskey::f(1));
    v.wait([&] { return v.st().done > before; }, 100000);
    cpu_ms += static_cast<double>(cpu_ns() - cpu0) / 1e6;
  }
  state.counters["cpu_ms_per_s_of_sound"] =
      benchmark::Counter(cpu_ms / seconds, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PlaybackCpuPerSecond)->Iterations(3)->Unit(benchmark::kMillisecond);

// The daemon's trace read on from where it was last read: the moment the radio took the PTT off.
struct tracetail {
  explicit tracetail(const std::string& path) : f(fopen(path.c_str(), "r")) {}
  ~tracetail() {
    if (f) fclose(f);
  }
  bool saw(const std::string& what) {
    char buf[4096];
    size_t n;
    while (f && (n = fread(buf, 1, sizeof buf, f)) > 0) {
      text.append(buf, n);
      if (text.find(what) != std::string::npos) {
        text.clear();
        return true;
      }
      text.erase(0, text.size() > what.size() ? text.size() - what.size() : 0);
    }
    if (f) clearerr(f);
    return false;
  }
  FILE* f;
  std::string text;
};

void BM_FatalSignalToPttLetGo(benchmark::State& state, testing::childend how, bool through_daemon) {
  if (!testing::rigctld::installed()) {
    state.SkipWithError("rigctld is not installed");
    return;
  }
  testing::rigctld d;
  d.start();
  if (!d.ready()) {
    state.SkipWithError("rigctld did not start");
    return;
  }
  tracetail trace(d.log);
  riglink::timing t;
  double to_radio_ms = 0, to_end_ms = 0;
  int released = 0;
  for (auto _ : state) {
    state.PauseTiming();
    testing::keyedchild c([&] { return testing::keyed_radio(d.where(), t, through_daemon); }, how);
    bool keyed = c.keyed(15000);
    for (int i = 0; keyed && i < 200 && d.ptt() != "1"; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    while (trace.saw("ptt=0")) {
    }
    state.ResumeTiming();
    int64_t at = c.end();
    while (!trace.saw("rigctl_set_ptt: ptt=0") && testing::keyedchild::now_ns() - at < 2'000'000'000)
      std::this_thread::sleep_for(std::chrono::microseconds(50));
    to_radio_ms += static_cast<double>(testing::keyedchild::now_ns() - at) / 1e6;
    c.reaped(5000);
    to_end_ms += static_cast<double>(testing::keyedchild::now_ns() - at) / 1e6;
    state.PauseTiming();
    released += d.ptt() == "0";
    state.ResumeTiming();
  }
  state.counters["signal_to_radio_ptt_off_ms"] = benchmark::Counter(to_radio_ms, benchmark::Counter::kAvgIterations);
  state.counters["signal_to_end_ms"] = benchmark::Counter(to_end_ms, benchmark::Counter::kAvgIterations);
  state.counters["ptt_let_go"] = benchmark::Counter(released, benchmark::Counter::kAvgIterations);
}
BENCHMARK_CAPTURE(BM_FatalSignalToPttLetGo, end, testing::childend::term, false)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FatalSignalToPttLetGo, crash, testing::childend::segv, false)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FatalSignalToPttLetGo, end_through_rigctld, testing::childend::term, true)
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

void BM_FatalSignalToKeyerPttLetGo(benchmark::State& state, testing::childend how) {
  double to_off_ms = 0;
  int released = 0;
  for (auto _ : state) {
    state.PauseTiming();
    testing::wkfarend far(false);  // started after the fork: the child comes from one thread
    testing::keyedchild c([&] { return testing::keyed_winkeyer(far.slave); }, how);
    far.start();
    bool keyed = c.keyed(10000);
    for (int i = 0; keyed && i < 5000 && !far.keyed(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    state.ResumeTiming();
    int64_t at = c.end();
    while (far.keyed() && testing::keyedchild::now_ns() - at < 2'000'000'000)
      std::this_thread::sleep_for(std::chrono::microseconds(50));
    to_off_ms += static_cast<double>(testing::keyedchild::now_ns() - at) / 1e6;
    state.PauseTiming();
    released += !far.keyed();
    c.reaped(5000);
    state.ResumeTiming();
  }
  state.counters["signal_to_keyer_ptt_off_ms"] = benchmark::Counter(to_off_ms, benchmark::Counter::kAvgIterations);
  state.counters["ptt_let_go"] = benchmark::Counter(released, benchmark::Counter::kAvgIterations);
}
BENCHMARK_CAPTURE(BM_FatalSignalToKeyerPttLetGo, end, testing::childend::term)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FatalSignalToKeyerPttLetGo, crash, testing::childend::segv)->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace
