// Recording a voice memory from ALSA's default capture device on a thread of its own, with the
// level of what comes in for the screen to show.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/wavfile.h"

namespace kob {

inline constexpr int record_rate = 16000;       // speech, mono
inline constexpr int record_most_seconds = 120;  // a memory longer than this is cut there

class voicerecorder {
 public:
  // Null when the capture device does not open.
  static std::unique_ptr<voicerecorder> start(const std::string& device = "default");
  ~voicerecorder();
  voicerecorder(const voicerecorder&) = delete;
  voicerecorder& operator=(const voicerecorder&) = delete;

  // The loudest sample of the last stretch, 0 to 32767.
  int level() const { return level_.load(std::memory_order_relaxed); }
  // Whether the device failed since the start (what came before it is kept).
  bool failed() const { return failed_.load(); }
  // Ends the recording: what came in.
  wavsound finish();

 private:
  struct device;
  explicit voicerecorder(std::unique_ptr<device> dev);
  void run();

  std::unique_ptr<device> dev_;
  std::atomic<int> level_{0};
  std::atomic<bool> failed_{false};
  std::atomic<bool> quit_{false};
  std::mutex m_;
  wavsound sound_;
  std::thread thread_;
};

}  // namespace kob
