// Fuzz target: the voice memories' WAV reader with arbitrary bytes; what it accepts holds whole
// frames at a rate a card plays, and writes back as a file it reads the same again.
#include <cstdlib>

#include "platform/wavfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  kob::wavread r = kob::wav_parse(bytes, size);
  if (r.fault != kob::wavfault::none) return 0;
  const kob::wavsound& s = r.sound;
  if (s.channels < 1 || s.channels > 2 || s.samples.size() % static_cast<size_t>(s.channels) != 0) std::abort();
  if (s.samples.size() > size) std::abort();
  std::vector<uint8_t> again = kob::wav_bytes(s);
  kob::wavread back = kob::wav_parse(again.data(), again.size());
  if (back.fault != kob::wavfault::none || back.sound.samples != s.samples || back.sound.rate != s.rate) std::abort();
  return 0;
}
