// The voice memories' player: a recorded message played on ALSA's default PCM from a thread of its
// own (the entry loop never waits for it), with the transmitter's PTT keyed a lead before the
// first sample and let go a tail after the last. Whatever ends the message (its end, a stop, a
// device that fails, the player's end) lets the PTT go first.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/keyline.h"
#include "platform/wavfile.h"

namespace kob {

struct voicesettings {
  std::string device = "default";
  int latency_us = 40000;  // what the device may hold: a stop is heard this soon
};

// What the last message did, for the screen thread's messages and the measurements.
struct voicestatus {
  bool playing = false;
  bool failed = false;       // the device did not open or failed in the middle
  uint64_t done = 0;         // messages ended, by any way
  int64_t asked_ns = 0;      // play() was called (CLOCK_MONOTONIC)
  int64_t ptt_ns = 0;        // the PTT went down
  int64_t first_ns = 0;      // the first samples were handed to the device
  uint64_t frames = 0;       // written of the last message
};

class voiceplayer {
 public:
  explicit voiceplayer(voicesettings s = {});
  ~voiceplayer();
  voiceplayer(const voiceplayer&) = delete;
  voiceplayer& operator=(const voiceplayer&) = delete;

  // Plays sound (a message already playing stops first); returns at once. ptt may be null.
  void play(std::shared_ptr<const wavsound> sound, keyline* ptt, int lead_ms, int tail_ms);
  // Stops at once: the sound is dropped and the PTT let go.
  void stop();
  voicestatus status() const;
  // Readable when a message ended (an eventfd), for the key waits; drain() empties it.
  int endfd() const { return endfd_; }
  void drain();

 private:
  struct job {
    std::shared_ptr<const wavsound> sound;
    keyline* ptt = nullptr;
    int lead_ms = 0, tail_ms = 0;
  };
  void run();
  bool play_one(const job& j);
  bool pause_ms(int ms);  // false when stopped meanwhile

  voicesettings s_;
  bool alsa_ = false;  // libasound is there
  mutable std::mutex m_;
  std::condition_variable cv_;
  bool quit_ = false;
  bool stopping_ = false;
  bool pending_ = false;
  bool busy_ = false;  // the thread is in a message (its PTT may be down)
  job next_;
  voicestatus st_;
  int endfd_ = -1;
  std::thread thread_;
};

}  // namespace kob
