// The default PCM of a test process sent to a raw file through ALSA's file and null plugins, the
// samples read back, and a line (a keying line, a PTT) whose changes are noted on the real clock. ALSA reads its configuration once a process, so every sound of one test program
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
  void note(bool down) {
    std::lock_guard<std::mutex> g(m);
    bool change = changes.empty() ? down : changes.back().second != down;
    if (change) changes.emplace_back(monotonic_ns(), down);
  }
};

inline std::string capture_file() {
  static tempdir dir;
  static std::string file = [] {
    std::string raw = dir.path + "tone.raw";
    std::ofstream(dir.path + "asoundrc") << "pcm.!default {\n  type file\n  slave.pcm \"nullsink\"\n"
                                          << "  file \"" << raw << "\"\n  format \"raw\"\n}\n"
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
