// The side tone: a sine of a set pitch on ALSA's default PCM (so PipeWire and PulseAudio play it
// too), switched on and off with short rise and fall ramps so that keying does not click.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/devices.h"

namespace kob {

inline constexpr int sidetone_default_hz = 700;
inline constexpr int sidetone_min_hz = 200;
inline constexpr int sidetone_max_hz = 2000;

// The pitch from KOB_TONE (hertz, 200 to 2000), else 700.
int sidetone_pitch(const environment& env);

struct sidetonesettings {
  int hz = sidetone_default_hz;
  int rate = 48000;
  int ramp_ms = 3;         // rise and fall
  int latency_us = 4000;   // what the device may hold: the tone follows the key this closely
  int hold_ms = 1000;      // silence after which the stream stops, so an idle logger does not wake
  std::string device = "default";
};

// on() and off() may be called from any thread (the keyer's timer, the screen thread's beeps);
// they only set the key, which the tone's own thread follows at the next period.
class sidetone : public buzzer {
 public:
  // Null when the sound device does not open.
  static std::unique_ptr<sidetone> open(const sidetonesettings& s);
  ~sidetone() override;
  sidetone(const sidetone&) = delete;
  sidetone& operator=(const sidetone&) = delete;

  void on() override;
  void off() override;
  // The pattern is laid on the tone's own time line and sounded by its thread.
  void play(const soundpattern& p) override;

  // Where the samples stand in time, for whoever compares them with the key. The stream runs in
  // stretches without a gap (it starts again after a hold or when the thread fell behind): frame
  // first_frame (counted from the device's opening) of a stretch is heard at start_ns
  // (CLOCK_MONOTONIC), each later one 1/rate after the one before.
  struct stretch {
    int64_t start_ns = 0;
    uint64_t first_frame = 0;
  };
  struct timing {
    std::vector<stretch> stretches;
    uint64_t frames = 0;  // written in all
  };
  timing when() const;
  const sidetonesettings& settings() const { return s_; }

 private:
  struct device;
  sidetone(sidetonesettings s, std::unique_ptr<device> dev);
  void run();

  sidetonesettings s_;
  std::unique_ptr<device> dev_;
  std::atomic<bool> key_{false};
  mutable std::mutex m_;
  std::condition_variable cv_;
  bool quit_ = false;
  bool wake_ = false;
  // The tones of the patterns played, as monotonic times (ns) the tone starts and stops, in order.
  std::vector<std::pair<int64_t, int64_t>> tones_;
  int64_t busy_until_ns_ = 0;  // where the patterns played so far end
  // Whether a pattern's tone sounds at t; drops the tones that ended before it. Under m_.
  bool pattern_sounds(int64_t t);
  timing when_;
  std::thread thread_;
};

}  // namespace kob
