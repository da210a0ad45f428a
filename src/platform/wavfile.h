// WAV files of the voice memories: the RIFF layout of PCM sound, read whole and checked, and
// written from a recording.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kob {

// The byte layout of a canonical PCM WAV file: the RIFF header, then chunks of an id and a
// little-endian length each (a chunk of odd length is followed by a pad byte).
namespace wavlayout {
inline constexpr size_t riff_id = 0;      // "RIFF"
inline constexpr size_t riff_size = 4;    // the file's length less 8
inline constexpr size_t wave_id = 8;      // "WAVE"
inline constexpr size_t first_chunk = 12;
inline constexpr size_t chunk_head = 8;   // id and length
// Within the "fmt " chunk.
inline constexpr size_t fmt_tag = 0;      // 1 PCM, 0xFFFE extensible
inline constexpr size_t fmt_channels = 2;
inline constexpr size_t fmt_rate = 4;
inline constexpr size_t fmt_byterate = 8;
inline constexpr size_t fmt_align = 12;
inline constexpr size_t fmt_bits = 14;
inline constexpr size_t fmt_size = 16;    // the PCM chunk's length
inline constexpr size_t fmt_ext_subtag = 24;  // extensible: the sub-format's first two bytes
inline constexpr size_t fmt_ext_size = 40;
inline constexpr uint16_t tag_pcm = 1;
inline constexpr uint16_t tag_extensible = 0xFFFE;
}  // namespace wavlayout

// The rates a voice memory may have: those every sound card plays.
inline constexpr int wav_rates[] = {8000, 11025, 16000, 22050, 24000, 32000, 44100, 48000};
inline constexpr size_t wav_most_bytes = 64u << 20;  // about six minutes of CD sound

enum class wavfault {
  none,
  missing,   // no such file, or not a plain file
  notwav,    // not RIFF/WAVE, or no fmt or data chunk
  format,    // not 8- or 16-bit PCM in one or two channels
  rate,      // a rate not in wav_rates
  cut,       // the data chunk is longer than the file
  toolong,   // more than wav_most_bytes
};

struct wavsound {
  int rate = 0;
  int channels = 0;
  std::vector<int16_t> samples;  // interleaved, 16-bit whatever the file held
  size_t frames() const { return channels ? samples.size() / static_cast<size_t>(channels) : 0; }
};

struct wavread {
  wavfault fault = wavfault::none;
  wavsound sound;
};

// The sound of a whole file's bytes.
wavread wav_parse(const uint8_t* bytes, size_t size);
// The file at path, opened without waiting and only when it is a plain file.
wavread wav_load(const std::string& path);
// A 16-bit PCM file's bytes.
std::vector<uint8_t> wav_bytes(const wavsound& s);

}  // namespace kob
