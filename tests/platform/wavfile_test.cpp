// The WAV reader on files shaped as recorders write them, and the writer byte for byte.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/wavfile.h"
#include "support/tempdir.h"

namespace kob {
namespace {

using bytes = std::vector<uint8_t>;

// Appends the low n bytes of v, lowest first, as WAV files store numbers: le(b, 8000, 4) takes
// 0x1F40 and pushes 40 1F 00 00. n may be at most 4, since shifting a 32-bit value by 32 is
// undefined.
void le(bytes& b, uint32_t v, int n) {
  for (int i = 0; i < n; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
// A declared size of 0 or more replaces the true one in the size field, while the body goes in as
// it is; this is how the cut and overlong rows are made. The pad byte follows the body's real
// length and is not counted in the size field.
void chunk(bytes& b, const char* id, const bytes& body, int declared = -1) {
  b.insert(b.end(), id, id + 4);
  le(b, declared < 0 ? static_cast<uint32_t>(body.size()) : static_cast<uint32_t>(declared), 4);
  b.insert(b.end(), body.begin(), body.end());
  if (body.size() & 1) b.push_back(0);
}
// Builds the body of a "fmt " chunk: 16 bytes, or 40 when extensible. In the extensible form tag
// is ignored, 0xFFFE takes its place and subtag carries the format. Two channels of 8 bits at
// 22050 give an align of 2 and 44100 bytes a second.
bytes fmt(int tag, int channels, int rate, int bits, bool extensible = false, int subtag = 1) {
  bytes f;
  int align = channels * bits / 8;
  le(f, static_cast<uint32_t>(extensible ? 0xFFFE : tag), 2);
  le(f, static_cast<uint32_t>(channels), 2);
  le(f, static_cast<uint32_t>(rate), 4);
  le(f, static_cast<uint32_t>(rate * align), 4);
  le(f, static_cast<uint32_t>(align), 2);
  le(f, static_cast<uint32_t>(bits), 2);
  if (extensible) {
    // 22 counts what follows this field: 2 for the valid bits, 4 for the mask and 16 for the
    // subformat.
    le(f, 22, 2);                      // the extension's size
    le(f, static_cast<uint32_t>(bits), 2);  // valid bits
    le(f, 4, 4);                       // channel mask
    // The first two of the subformat's sixteen bytes; guid_rest gives the other 14.
    le(f, static_cast<uint32_t>(subtag), 2);
    const uint8_t guid_rest[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    f.insert(f.end(), guid_rest, guid_rest + 14);
  }
  return f;
}
// The chunks must come already padded, as named() makes them. The size covers "WAVE" and the
// chunks but not the first eight bytes: a 16-byte fmt and pcm16 take 24 + 16 = 40, so the field
// says 44 and the file has 52 bytes.
bytes riff(const std::vector<bytes>& chunks) {
  bytes body;
  for (const bytes& c : chunks) body.insert(body.end(), c.begin(), c.end());
  bytes b = {'R', 'I', 'F', 'F'};
  le(b, static_cast<uint32_t>(body.size() + 4), 4);
  b.insert(b.end(), {'W', 'A', 'V', 'E'});
  b.insert(b.end(), body.begin(), body.end());
  return b;
}
bytes named(const char* id, const bytes& body, int declared = -1) {
  bytes b;
  chunk(b, id, body, declared);
  return b;
}

const bytes pcm16 = {0x00, 0x00, 0xFF, 0x7F, 0x00, 0x80, 0x34, 0x12};  // 0, 32767, -32768, 0x1234

TEST(WavFile, ReadsWhatRecordersWriteAndRefusesTheRest) {
  struct row {
    const char* name;
    bytes file;
    wavfault fault;
    int rate, channels;
    std::vector<int16_t> samples;
  };
  // The body is 15 bytes, so chunk() adds a pad. A reader that steps by the declared size alone
  // would look for "data" one byte too early.
  const bytes list = named("LIST", {'I', 'N', 'F', 'O', 'I', 'S', 'F', 'T', 3, 0, 0, 0, 'K', 'O', 'B'});
  const row rows[] = {
      {"16-bit mono", riff({named("fmt ", fmt(1, 1, 8000, 16)), named("data", pcm16)}), wavfault::none, 8000, 1,
       {0, 32767, -32768, 0x1234}},
      {"8-bit stereo widened", riff({named("fmt ", fmt(1, 2, 22050, 8)), named("data", {0x80, 0xFF, 0x00, 0x81})}),
       wavfault::none, 22050, 2, {0, 127 << 8, -128 << 8, 1 << 8}},
      {"an odd chunk and its pad before the data",
       riff({named("fmt ", fmt(1, 1, 48000, 16)), list, named("data", pcm16)}), wavfault::none, 48000, 1,
       {0, 32767, -32768, 0x1234}},
      {"extensible PCM", riff({named("fmt ", fmt(1, 1, 44100, 16, true)), named("data", pcm16)}), wavfault::none,
       44100, 1, {0, 32767, -32768, 0x1234}},
      {"a last odd byte of data is no frame", riff({named("fmt ", fmt(1, 1, 16000, 16)), named("data", {1, 0, 7})}),
       wavfault::none, 16000, 1, {1}},
      {"float", riff({named("fmt ", fmt(3, 1, 8000, 32)), named("data", pcm16)}), wavfault::format, 0, 0, {}},
      {"extensible float", riff({named("fmt ", fmt(1, 1, 8000, 32, true, 3)), named("data", pcm16)}),
       wavfault::format, 0, 0, {}},
      {"24-bit", riff({named("fmt ", fmt(1, 1, 8000, 24)), named("data", pcm16)}), wavfault::format, 0, 0, {}},
      {"three channels", riff({named("fmt ", fmt(1, 3, 8000, 16)), named("data", pcm16)}), wavfault::format, 0, 0, {}},
      {"a rate no card plays", riff({named("fmt ", fmt(1, 1, 12345, 16)), named("data", pcm16)}), wavfault::rate, 0,
       0, {}},
      {"cut in the data", riff({named("fmt ", fmt(1, 1, 8000, 16)), named("data", pcm16, 4000)}), wavfault::cut, 0,
       0, {}},
      {"data before fmt", riff({named("data", pcm16), named("fmt ", fmt(1, 1, 8000, 16))}), wavfault::notwav, 0, 0,
       {}},
      {"no data", riff({named("fmt ", fmt(1, 1, 8000, 16))}), wavfault::notwav, 0, 0, {}},
      {"a chunk longer than the file", riff({named("fmt ", fmt(1, 1, 8000, 16)), named("LIST", {1, 2}, 100000)}),
       wavfault::notwav, 0, 0, {}},
      {"a short fmt", riff({named("fmt ", {1, 0, 1, 0}), named("data", pcm16)}), wavfault::notwav, 0, 0, {}},
      {"not RIFF", {'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, wavfault::notwav, 0, 0, {}},
      {"an MP3's start", {'I', 'D', '3', 4, 0, 0, 0, 0, 0, 0, 0xFF, 0xFB}, wavfault::notwav, 0, 0, {}},
      {"empty", {}, wavfault::notwav, 0, 0, {}},
  };
  // 8-bit samples are unsigned around 0x80 and are widened by (byte - 128) << 8, so 0xFF reads as
  // 127 << 8 = 32512 and 0x00 as -32768.
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    wavread w = wav_parse(r.file.data(), r.file.size());
    EXPECT_EQ(w.fault, r.fault);
    // For a refused file only the fault is compared; the zeros in those rows are fillers, not
    // expectations.
    if (r.fault != wavfault::none) continue;
    EXPECT_EQ(w.sound.rate, r.rate);
    EXPECT_EQ(w.sound.channels, r.channels);
    EXPECT_EQ(w.sound.samples, r.samples);
  }
}

// The expected file comes from this test's own helpers and not from the writer, so the reader and
// the writer cannot agree on a shared mistake.
TEST(WavFile, WrittenByteForByteAndReadBack) {
  wavsound s;
  s.rate = 16000;
  s.channels = 1;
  s.samples = {0, 32767, -32768, 0x1234};
  bytes want = riff({named("fmt ", fmt(1, 1, 16000, 16)), named("data", pcm16)});
  EXPECT_EQ(wav_bytes(s), want);
  wavread back = wav_parse(want.data(), want.size());
  ASSERT_EQ(back.fault, wavfault::none);
  EXPECT_EQ(back.sound.samples, s.samples);
}

TEST(WavFile, LoadOnlyPlainFiles) {
  testing::tempdir dir;
  bytes good = riff({named("fmt ", fmt(1, 1, 8000, 16)), named("data", pcm16)});
  std::string path = dir.write("VOICE1.WAV", std::string(good.begin(), good.end()));
  EXPECT_EQ(wav_load(path).fault, wavfault::none);
  EXPECT_EQ(wav_load(dir.path + "VOICE2.WAV").fault, wavfault::missing);
  EXPECT_EQ(wav_load(dir.path).fault, wavfault::missing) << "a directory";
  // Three bytes off the end leave 5 of the 8 that the data chunk declares, which must be reported
  // as cut and not as a shorter sound.
  EXPECT_EQ(wav_load(dir.write("CUT.WAV", std::string(good.begin(), good.end() - 3))).fault, wavfault::cut);
}

}  // namespace
}  // namespace kob
