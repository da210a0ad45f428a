// The WAV reader and writer: chunks walked within the file, PCM checked, 8-bit widened.
#include "platform/wavfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "platform/fileio.h"

namespace kob {
namespace {

using namespace wavlayout;

// Turns WAV bytes into 16-bit samples and samples back into WAV bytes. wav_load reads a plain file
// into memory and passes what it got to wav_parse, which walks the chunks, remembers the format
// and returns at the first data chunk or the first fault. wav_bytes goes the other way with one
// fixed header layout. The small helpers read and write little-endian whatever the machine's own
// order, and leave bounds to their callers.
uint32_t le32(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}
uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
void put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}
void put16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}
bool is(const uint8_t* p, const char* id) { return std::memcmp(p, id, 4) == 0; }

// What the last "fmt " chunk said; seen tells a missing chunk from one full of zeros.
struct fmtinfo {
  bool seen = false;
  uint16_t tag = 0, channels = 0, align = 0, bits = 0;
  uint32_t rate = 0;
};

}  // namespace

wavread wav_parse(const uint8_t* bytes, size_t size) {
  wavread r;
  if (size > wav_most_bytes) {
    r.fault = wavfault::toolong;
    return r;
  }
  if (size < first_chunk || !is(bytes + riff_id, "RIFF") || !is(bytes + wave_id, "WAVE")) {
    r.fault = wavfault::notwav;
    return r;
  }
  fmtinfo f;
  size_t at = first_chunk;
  // at never passes size, so the subtraction cannot wrap; it starts at 12, which the check above
  // guarantees.
  while (size - at >= chunk_head) {
    const uint8_t* head = bytes + at;
    size_t len = le32(head + 4);
    size_t body = at + chunk_head;
    if (is(head, "fmt ")) {
      if (len < fmt_size || len > size - body) {
        r.fault = wavfault::notwav;
        return r;
      }
      const uint8_t* p = bytes + body;
      f.seen = true;
      f.tag = le16(p + fmt_tag);
      f.channels = le16(p + fmt_channels);
      f.rate = le32(p + fmt_rate);
      f.align = le16(p + fmt_align);
      f.bits = le16(p + fmt_bits);
      // An extensible header names PCM in its sub-format.
      if (f.tag == tag_extensible) f.tag = len >= fmt_ext_size ? le16(p + fmt_ext_subtag) : 0;
    } else if (is(head, "data")) {
      // Sound before its format cannot be read, so this ends as notwav.
      if (!f.seen) break;
      // The align test also keeps the division below from zero: 16-bit stereo must say 2 * 16 / 8
      // = 4.
      if (f.tag != tag_pcm || (f.bits != 8 && f.bits != 16) || f.channels < 1 || f.channels > 2 ||
          f.align != f.channels * f.bits / 8) {
        r.fault = wavfault::format;
        return r;
      }
      if (std::find(std::begin(wav_rates), std::end(wav_rates), static_cast<int>(f.rate)) ==
          std::end(wav_rates)) {
        r.fault = wavfault::rate;
        return r;
      }
      if (len > size - body) {
        r.fault = wavfault::cut;
        return r;
      }
      // A partial frame at the end is dropped: 10 bytes at align 4 give 2 frames.
      size_t frames = len / f.align;
      r.sound.rate = static_cast<int>(f.rate);
      r.sound.channels = f.channels;
      r.sound.samples.resize(frames * f.channels);
      const uint8_t* p = bytes + body;
      // 8-bit samples are unsigned around 128, so 0 becomes -32768, 128 becomes 0 and 255 becomes
      // 32512.
      for (size_t i = 0; i < r.sound.samples.size(); ++i)
        r.sound.samples[i] = f.bits == 16 ? static_cast<int16_t>(le16(p + 2 * i))
                                          : static_cast<int16_t>((p[i] - 128) << 8);
      return r;
    }
    // The next chunk: past the body and its pad byte, never past the file's end.
    size_t next = len + (len & 1);
    // An odd length of 5 steps 6 bytes. Compared with what is left, not added first, so at stays
    // within the file.
    if (next > size - body) break;
    at = body + next;
  }
  r.fault = wavfault::notwav;
  return r;
}

wavread wav_load(const std::string& path) {
  wavread r;
  filefd f = file_open(path, O_RDONLY);
  struct stat st{};
  if (!f.ok() || fstat(f.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
    r.fault = wavfault::missing;
    return r;
  }
  // Checked before the buffer is allocated, so an oversized file costs no memory.
  if (static_cast<uint64_t>(st.st_size) > wav_most_bytes) {
    r.fault = wavfault::toolong;
    return r;
  }
  std::vector<uint8_t> bytes(static_cast<size_t>(st.st_size));
  size_t got = 0;
  // A read may return less than asked, hence the loop. If it ends early, only the got bytes are
  // parsed.
  while (got < bytes.size()) {
    ssize_t n = ::read(f.get(), bytes.data() + got, bytes.size() - got);
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  return wav_parse(bytes.data(), got);
}

// The header takes 12 + 8 + 16 + 8 = 44 bytes, so 1000 samples give 2044 bytes and a RIFF length
// of 2036.
std::vector<uint8_t> wav_bytes(const wavsound& s) {
  size_t data = s.samples.size() * 2;
  std::vector<uint8_t> b(first_chunk + chunk_head + fmt_size + chunk_head + data);
  std::memcpy(&b[riff_id], "RIFF", 4);
  put32(b, riff_size, static_cast<uint32_t>(b.size() - 8));
  std::memcpy(&b[wave_id], "WAVE", 4);
  size_t fmt = first_chunk;
  std::memcpy(&b[fmt], "fmt ", 4);
  put32(b, fmt + 4, fmt_size);
  size_t p = fmt + chunk_head;
  put16(b, p + fmt_tag, tag_pcm);
  put16(b, p + fmt_channels, static_cast<uint16_t>(s.channels));
  put32(b, p + fmt_rate, static_cast<uint32_t>(s.rate));
  put32(b, p + fmt_byterate, static_cast<uint32_t>(s.rate * s.channels * 2));
  put16(b, p + fmt_align, static_cast<uint16_t>(s.channels * 2));
  put16(b, p + fmt_bits, 16);
  size_t d = p + fmt_size;
  std::memcpy(&b[d], "data", 4);
  put32(b, d + 4, static_cast<uint32_t>(data));
  // The cast keeps the bit pattern of negative samples: -2 is stored as FE FF.
  for (size_t i = 0; i < s.samples.size(); ++i) put16(b, d + chunk_head + 2 * i, static_cast<uint16_t>(s.samples[i]));
  return b;
}

}  // namespace kob
