// The recorder's thread: periods read from the capture device into memory, the level of each.
#include "platform/voicerecord.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/alsacalls.h"
#include "platform/itimer.h"
#include "platform/sigthread.h"

namespace kob {
namespace {

constexpr unsigned latency_us = 100000;  // a period every 25 ms or so
constexpr int wait_ms = 100;             // a silent device still lets the thread see its end

void quiet(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

struct voicerecorder::device {
  snd_pcm_t* pcm = nullptr;
  snd_pcm_uframes_t period = 0;
  ~device() {
    if (pcm) snd_pcm_close(pcm);
  }
};

std::unique_ptr<voicerecorder> voicerecorder::start(const std::string& name) {
  if (std::string why; !alsa_load(why)) return nullptr;
  snd_lib_error_set_handler(quiet);
  auto dev = std::make_unique<device>();
  if (snd_pcm_open(&dev->pcm, name.c_str(), SND_PCM_STREAM_CAPTURE, SND_PCM_NONBLOCK) < 0) {
    dev->pcm = nullptr;
    return nullptr;
  }
  snd_pcm_uframes_t buffer = 0;
  if (snd_pcm_set_params(dev->pcm, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED, 1, record_rate, 1,
                         latency_us) < 0 ||
      snd_pcm_get_params(dev->pcm, &buffer, &dev->period) < 0 || dev->period == 0 || snd_pcm_start(dev->pcm) < 0)
    return nullptr;
  return std::unique_ptr<voicerecorder>(new voicerecorder(std::move(dev)));
}

voicerecorder::voicerecorder(std::unique_ptr<device> dev) : dev_(std::move(dev)) {
  sound_.rate = record_rate;
  sound_.channels = 1;
  thread_ = quiet_thread([this] { run(); });
}

voicerecorder::~voicerecorder() {
  quit_ = true;
  if (thread_.joinable()) thread_.join();
}

wavsound voicerecorder::finish() {
  quit_ = true;
  if (thread_.joinable()) thread_.join();
  std::lock_guard g(m_);
  return sound_;
}

void voicerecorder::run() {
  std::vector<int16_t> buf(dev_->period);
  const size_t most = static_cast<size_t>(record_rate) * record_most_seconds;
  const int64_t start = monotonic_ns();
  uint64_t taken = 0;
  while (!quit_) {
    // Never ahead of the clock: a device that gives everything at once (a file) is read as a
    // microphone would be, and the seconds shown are the seconds recorded.
    int64_t ahead = start + static_cast<int64_t>(taken * 1000000000ULL / record_rate) - monotonic_ns();
    if (ahead > 0) {
      timespec t{0, static_cast<long>(std::min<int64_t>(ahead, int64_t{wait_ms} * 1000000))};
      nanosleep(&t, nullptr);
      continue;
    }
    // The device is read without blocking, so the end is seen within wait_ms even in silence.
    int ready = snd_pcm_wait(dev_->pcm, wait_ms);
    if (ready < 0) {
      if (snd_pcm_recover(dev_->pcm, ready, 1) < 0) {
        failed_ = true;
        break;
      }
      snd_pcm_start(dev_->pcm);
      continue;
    }
    if (ready == 0) continue;
    snd_pcm_sframes_t n = snd_pcm_readi(dev_->pcm, buf.data(), dev_->period);
    if (n == -EAGAIN) continue;
    if (n < 0) {
      if (snd_pcm_recover(dev_->pcm, static_cast<int>(n), 1) < 0) {
        failed_ = true;
        break;
      }
      snd_pcm_start(dev_->pcm);
      continue;
    }
    taken += static_cast<uint64_t>(n);
    int peak = 0;
    for (snd_pcm_sframes_t i = 0; i < n; ++i) peak = std::max(peak, std::abs(int{buf[static_cast<size_t>(i)]}));
    level_.store(std::min(peak, 32767), std::memory_order_relaxed);
    std::lock_guard g(m_);
    size_t room = most - std::min(most, sound_.samples.size());
    sound_.samples.insert(sound_.samples.end(), buf.begin(), buf.begin() + std::min<size_t>(room, static_cast<size_t>(n)));
  }
}

}  // namespace kob
