// The default PCM of a test process sent to a raw file through ALSA's file and null plugins, the
// samples read back, what its capture device records, and a line (a keying line, a PTT) whose changes are noted on the real clock. ALSA reads its configuration once a process, so every sound of one test program
// writes to the same file.
#pragma once
#include <stdlib.h>

#include <cstdint>
#include <fstream>
#include <mutex>
#include <iterator>
#include <string>
#include <vector>

#include "platform/itimer.h"
#include "platform/keyline.h"
#include "support/tempdir.h"

namespace kob::testing {

// A keying line that notes each change on the monotonic clock.
struct timedline : keyline {
  std::mutex m;
  std::vector<std::pair<int64_t, bool>> changes;
  void on() override { note(true); }
  void off() override { note(false); }
  bool down() {
    std::lock_guard<std::mutex> g(m);
    return !changes.empty() && changes.back().second;
  }
  void note(bool down) {
    std::lock_guard<std::mutex> g(m);
    bool change = changes.empty() ? down : changes.back().second != down;
    if (change) changes.emplace_back(monotonic_ns(), down);
  }
};

// What the default capture device records: a square wave of this height, for seconds of it.
inline constexpr int16_t captured_level = 12000;
inline constexpr int captured_seconds = 30;

inline std::string capture_file() {
  static tempdir dir;
  static std::string file = [] {
    std::string raw = dir.path + "tone.raw", in = dir.path + "mic.raw";
    {
      std::ofstream mic(in, std::ios::binary);
      for (int i = 0; i < 16000 * captured_seconds; ++i) {
        int16_t v = (i / 8) % 2 ? captured_level : -captured_level;  // 1 kHz at 16 kHz
        mic.put(static_cast<char>(v & 0xFF)).put(static_cast<char>((v >> 8) & 0xFF));
      }
    }
    std::ofstream(dir.path + "asoundrc") << "pcm.!default {\n  type file\n  slave.pcm \"nullsink\"\n"
                                          << "  file \"" << raw << "\"\n  infile \"" << in << "\"\n"
                                          << "  format \"raw\"\n}\n"
                                          << "pcm.nullsink {\n  type null\n}\n";
    setenv("ALSA_CONFIG_PATH", (dir.path + "asoundrc").c_str(), 1);
    return raw;
  }();
  return file;
}

inline std::vector<int16_t> samples(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<int16_t> out(bytes.size() / 2);
  for (size_t i = 0; i < out.size(); ++i)
    out[i] = static_cast<int16_t>(static_cast<uint8_t>(bytes[2 * i]) | static_cast<uint8_t>(bytes[2 * i + 1]) << 8);
  return out;
}

}  // namespace kob::testing
