// The player's thread: one message at a time, written no more than the latency ahead of the
// monotonic clock (so a file or the null device of the tests is paced as a sound card is), the
// PTT around it, every wait cut short by a stop.
#include "platform/voiceplay.h"

#include <alsa/asoundlib.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>

#include "platform/alsacalls.h"
#include "platform/itimer.h"
#include "platform/sigthread.h"

namespace kob {
namespace {

// ALSA writes its complaints to stderr, which is the terminal the screen is drawn on.
void quiet(const char*, int, const char*, int, const char*, ...) {}

constexpr int64_t ns_per_ms = 1000000;

// The PTT let go on every way out of a message.
struct pttguard {
  keyline* line;
  bool keyed = false;
  void on() {
    if (!line) return;
    line->on();
    keyed = true;
  }
  void off() {
    if (keyed) line->off();
    keyed = false;
  }
  ~pttguard() { off(); }
};

struct pcmhandle {
  snd_pcm_t* pcm = nullptr;
  ~pcmhandle() {
    if (pcm) {
      snd_pcm_drop(pcm);
      snd_pcm_close(pcm);
    }
  }
};

}  // namespace

voiceplayer::voiceplayer(voicesettings s) : s_(std::move(s)), endfd_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
  // Without ALSA every message fails as on a machine without a sound device, and says so.
  std::string why;
  alsa_ = alsa_load(why);
  if (alsa_) snd_lib_error_set_handler(quiet);
  thread_ = quiet_thread([this] { run(); });
}

voiceplayer::~voiceplayer() {
  {
    std::lock_guard g(m_);
    quit_ = true;
  }
  cv_.notify_all();
  thread_.join();
  if (endfd_ >= 0) close(endfd_);
}

void voiceplayer::play(std::shared_ptr<const wavsound> sound, keyline* ptt, int lead_ms, int tail_ms) {
  {
    std::lock_guard g(m_);
    next_ = job{std::move(sound), ptt, lead_ms, tail_ms};
    pending_ = true;
    stopping_ = true;  // a message playing now ends first
    st_.asked_ns = monotonic_ns();
    st_.ptt_ns = st_.first_ns = 0;
    st_.frames = 0;
    st_.playing = true;
  }
  cv_.notify_all();
}

void voiceplayer::stop() {
  bool cancelled = false;
  {
    std::lock_guard g(m_);
    stopping_ = true;
    // A message the thread has not taken yet ends here, never having started.
    if (pending_) {
      pending_ = false;
      cancelled = true;
      ++st_.done;
      st_.playing = busy_;  // a message being ended still plays until its PTT is let go
    }
  }
  cv_.notify_all();
  if (cancelled && endfd_ >= 0) eventfd_write(endfd_, 1);
}

voicestatus voiceplayer::status() const {
  std::lock_guard g(m_);
  return st_;
}

void voiceplayer::drain() {
  eventfd_t v;
  if (endfd_ >= 0) eventfd_read(endfd_, &v);
}

bool voiceplayer::pause_ms(int ms) {
  std::unique_lock g(m_);
  return !cv_.wait_for(g, std::chrono::milliseconds(std::max(0, ms)), [this] { return stopping_ || quit_; });
}

void voiceplayer::run() {
  for (;;) {
    job j;
    {
      std::unique_lock g(m_);
      cv_.wait(g, [this] { return quit_ || pending_; });
      if (quit_) return;
      j = std::move(next_);
      pending_ = stopping_ = false;
      busy_ = true;
      st_.failed = false;
    }
    bool ok = j.sound && play_one(j);
    {
      std::lock_guard g(m_);
      busy_ = false;
      st_.failed = !ok;
      st_.playing = pending_;
      ++st_.done;
    }
    if (endfd_ >= 0) eventfd_write(endfd_, 1);
  }
}

bool voiceplayer::play_one(const job& j) {
  const wavsound& w = *j.sound;
  if (!alsa_) return false;
  pcmhandle h;
  // Non-blocking open: a sound server that is not there must not hold the player.
  if (snd_pcm_open(&h.pcm, s_.device.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) {
    h.pcm = nullptr;
    return false;
  }
  if (snd_pcm_nonblock(h.pcm, 0) < 0 ||
      snd_pcm_set_params(h.pcm, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED,
                         static_cast<unsigned>(w.channels), static_cast<unsigned>(w.rate), 1,
                         static_cast<unsigned>(s_.latency_us)) < 0)
    return false;
  snd_pcm_uframes_t buffer = 0, period = 0;
  if (snd_pcm_get_params(h.pcm, &buffer, &period) < 0 || period == 0) return false;
  period = std::min<snd_pcm_uframes_t>(period, static_cast<snd_pcm_uframes_t>(w.rate) * s_.latency_us / 4000000 + 1);

  pttguard ptt{j.ptt};
  ptt.on();
  {
    std::lock_guard g(m_);
    st_.ptt_ns = monotonic_ns();
  }
  if (!pause_ms(j.lead_ms)) return true;

  const int64_t frame_ns = 1000000000LL / w.rate;
  const int64_t lead_ns = int64_t{s_.latency_us} * 1000;
  const size_t frames = w.frames();
  const int64_t start = monotonic_ns();
  size_t written = 0;
  while (written < frames) {
    int64_t due = start + static_cast<int64_t>(written) * frame_ns - lead_ns;
    if (!pause_ms(static_cast<int>((due - monotonic_ns()) / ns_per_ms))) return true;
    snd_pcm_uframes_t n = std::min<snd_pcm_uframes_t>(period, frames - written);
    snd_pcm_sframes_t got = snd_pcm_writei(h.pcm, &w.samples[written * static_cast<size_t>(w.channels)], n);
    if (got < 0) {
      if (snd_pcm_recover(h.pcm, static_cast<int>(got), 1) < 0) {
        ptt.off();  // a device that failed lets the transmitter go before anything else
        return false;
      }
      continue;
    }
    std::lock_guard g(m_);
    if (written == 0) st_.first_ns = monotonic_ns();
    written += static_cast<size_t>(got);
    st_.frames = written;
  }
  // What the device still holds is heard before the tail starts.
  int64_t heard = start + static_cast<int64_t>(frames) * frame_ns;
  if (!pause_ms(static_cast<int>((heard - monotonic_ns()) / ns_per_ms))) return true;
  pause_ms(j.tail_ms);
  return true;
}

}  // namespace kob
