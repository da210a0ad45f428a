// The side tone's thread: periods of a ramped sine written to ALSA, never more than the latency
// ahead of the monotonic clock, so a device that takes everything at once (a file or the null
// device of the tests) is paced as a sound card is.
#include "platform/sidetone.h"

#include <alsa/asoundlib.h>
#include <time.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/itimer.h"
#include "platform/alsacalls.h"
#include "platform/sigthread.h"

namespace kob {
namespace {

constexpr double amplitude = 0.3 * 32767;
constexpr double two_pi = 6.283185307179586;

// ALSA writes its complaints to stderr, which is the terminal the screen is drawn on.
void quiet(const char*, int, const char*, int, const char*, ...) {}

void sleep_ns(int64_t ns) {
  if (ns <= 0) return;
  timespec t{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
  nanosleep(&t, nullptr);
}

}  // namespace

struct sidetone::device {
  snd_pcm_t* pcm = nullptr;
  snd_pcm_uframes_t period = 0;
  ~device() {
    if (pcm) snd_pcm_close(pcm);
  }
};

int sidetone_pitch(const environment& env) {
  std::optional<std::string> v = env.get("KOB_TONE");
  if (!v || v->empty()) return sidetone_default_hz;
  char* end = nullptr;
  long hz = std::strtol(v->c_str(), &end, 10);
  if (*end != '\0' || hz < sidetone_min_hz || hz > sidetone_max_hz) return sidetone_default_hz;
  return static_cast<int>(hz);
}

std::unique_ptr<sidetone> sidetone::open(const sidetonesettings& s) {
  // Without ALSA the terminal bell stands in, as for a machine without a sound device.
  if (std::string why; !alsa_load(why)) return nullptr;
  snd_lib_error_set_handler(quiet);
  auto dev = std::make_unique<device>();
  // Non-blocking open: a sound server that is not there must not hold the start of the program.
  if (snd_pcm_open(&dev->pcm, s.device.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) {
    dev->pcm = nullptr;
    return nullptr;
  }
  if (snd_pcm_nonblock(dev->pcm, 0) < 0 ||
      snd_pcm_set_params(dev->pcm, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED, 1,
                         static_cast<unsigned>(s.rate), 1, static_cast<unsigned>(s.latency_us)) < 0)
    return nullptr;
  snd_pcm_uframes_t buffer = 0, period = 0;
  if (snd_pcm_get_params(dev->pcm, &buffer, &period) < 0 || period == 0) return nullptr;
  // A period no longer than a quarter of the latency: the key is looked at once a period.
  snd_pcm_uframes_t most = static_cast<snd_pcm_uframes_t>(s.rate) * s.latency_us / 4000000;
  dev->period = std::max<snd_pcm_uframes_t>(16, std::min(period, most));
  return std::unique_ptr<sidetone>(new sidetone(s, std::move(dev)));
}

sidetone::sidetone(sidetonesettings s, std::unique_ptr<device> dev)
    : s_(std::move(s)), dev_(std::move(dev)) {
  thread_ = quiet_thread([this] { run(); });
}

sidetone::~sidetone() {
  {
    std::lock_guard<std::mutex> g(m_);
    quit_ = true;
  }
  cv_.notify_all();
  thread_.join();
}

void sidetone::on() {
  key_.store(true, std::memory_order_relaxed);
  {
    std::lock_guard<std::mutex> g(m_);
    wake_ = true;
  }
  cv_.notify_all();
}

void sidetone::off() { key_.store(false, std::memory_order_relaxed); }

void sidetone::play(const soundpattern& p) {
  constexpr double frame_ns = 1e9 / frame_hz;
  {
    std::lock_guard<std::mutex> g(m_);
    int64_t t = std::max(monotonic_ns(), busy_until_ns_);
    for (const soundstep& s : p) {
      t += static_cast<int64_t>(s.gap * frame_ns);
      if (s.on <= 0) continue;
      int64_t end = t + static_cast<int64_t>(s.on * frame_ns);
      tones_.emplace_back(t, end);
      t = end;
    }
    busy_until_ns_ = t;
    wake_ = true;
  }
  cv_.notify_all();
}

bool sidetone::pattern_sounds(int64_t t) {
  size_t ended = 0;
  while (ended < tones_.size() && tones_[ended].second <= t) ++ended;
  tones_.erase(tones_.begin(), tones_.begin() + static_cast<std::ptrdiff_t>(ended));
  return !tones_.empty() && tones_.front().first <= t;
}

sidetone::timing sidetone::when() const {
  std::lock_guard<std::mutex> g(m_);
  return when_;
}

void sidetone::run() {
  const int period = static_cast<int>(dev_->period);
  const int64_t frame_ns = 1000000000LL / s_.rate;
  const int64_t lead_ns = int64_t{s_.latency_us} * 1000;
  const double step = two_pi * s_.hz / s_.rate;
  const double ramp = 1.0 / std::max(1, s_.rate * s_.ramp_ms / 1000);  // gain change per frame
  const int64_t hold_frames = int64_t{s_.rate} * s_.hold_ms / 1000;
  std::vector<int16_t> buf(static_cast<size_t>(period));
  double phase = 0, gain = 0;
  uint64_t written = 0;
  for (;;) {
    // Asleep until the key goes down: an idle program does not wake for the tone.
    {
      std::unique_lock<std::mutex> g(m_);
      cv_.wait(g, [&] { return quit_ || wake_ || key_.load(std::memory_order_relaxed); });
      if (quit_) return;
      wake_ = false;
    }
    snd_pcm_prepare(dev_->pcm);
    int64_t start = 0;
    uint64_t run_first = 0;
    auto restart = [&] {
      start = monotonic_ns();
      run_first = written;
      std::lock_guard<std::mutex> g(m_);
      when_.stretches.push_back({start, written});
    };
    restart();
    int64_t silent = 0;
    phase = 0;
    while (silent < hold_frames) {
      bool pattern = false;
      {
        std::lock_guard<std::mutex> g(m_);
        if (quit_) break;
        pattern = pattern_sounds(monotonic_ns());
        // A pattern still to come keeps the stream going through its gaps.
        if (!tones_.empty()) silent = 0;
      }
      // Never more than the latency ahead of the clock, whatever the device takes.
      int64_t due = start + static_cast<int64_t>(written - run_first) * frame_ns - lead_ns;
      // Fallen behind by more than the device holds (a device slower than the clock held the
      // writer, or the thread was kept from running): what follows starts a stretch of its own.
      if (monotonic_ns() - due > lead_ns + period * frame_ns)
        restart();
      else
        sleep_ns(due - monotonic_ns());
      bool key = pattern || key_.load(std::memory_order_relaxed);
      for (int i = 0; i < period; ++i) {
        gain = key ? std::min(1.0, gain + ramp) : std::max(0.0, gain - ramp);
        double shape = 0.5 - 0.5 * std::cos(gain * two_pi / 2);
        buf[static_cast<size_t>(i)] = static_cast<int16_t>(amplitude * shape * std::sin(phase));
        phase += step;
        if (phase > two_pi) phase -= two_pi;
      }
      silent = (key || gain > 0) ? 0 : silent + period;
      snd_pcm_sframes_t n = snd_pcm_writei(dev_->pcm, buf.data(), static_cast<snd_pcm_uframes_t>(period));
      if (n < 0) {
        // An underrun or a suspended device: start over; the stream's time base starts again too.
        if (snd_pcm_recover(dev_->pcm, static_cast<int>(n), 1) < 0) return;
        restart();
        continue;
      }
      written += static_cast<uint64_t>(n);
      std::lock_guard<std::mutex> g(m_);
      when_.frames = written;
    }
    snd_pcm_drop(dev_->pcm);
  }
}

}  // namespace kob
