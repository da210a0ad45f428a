// Band edges and mode words between the radio and the log.
#include "rig/rigmap.h"

#include <array>

namespace kob {
namespace {

struct bandedge {
  int64_t low, high;  // Hz, inclusive
  std::string_view text;
};

// The amateur bands the log knows, wide enough for every region's edges; 3.5 and 3.8 MHz are
// told apart where the Japanese 3.8 MHz segment begins.
constexpr std::array<bandedge, 16> bands{{
    {1'800'000, 2'000'000, "1.9 "},      {3'500'000, 3'700'000, "3.5 "},
    {3'700'001, 4'000'000, "3.8 "},      {7'000'000, 7'300'000, "7   "},
    {10'100'000, 10'150'000, "10  "},    {14'000'000, 14'350'000, "14  "},
    {18'068'000, 18'168'000, "18  "},    {21'000'000, 21'450'000, "21  "},
    {24'890'000, 24'990'000, "24  "},    {28'000'000, 29'700'000, "28  "},
    {50'000'000, 54'000'000, "50  "},    {144'000'000, 148'000'000, "144 "},
    {420'000'000, 450'000'000, "430 "},  {1'240'000'000, 1'300'000'000, "1200"},
    {2'300'000'000, 2'450'000'000, "2400"}, {5'650'000'000, 5'925'000'000, "5600"},
}};

struct modeword {
  std::string_view rig, log;
};

constexpr std::array<modeword, 12> modes{{
    {"CW", "CW "},     {"CWR", "CW "},    {"USB", "SSB"},    {"LSB", "SSB"},
    {"FM", "FM "},     {"WFM", "FM "},    {"AM", "AM "},     {"RTTY", "RTY"},
    {"RTTYR", "RTY"},  {"PKTUSB", "DG "}, {"PKTLSB", "DG "}, {"PKTFM", "DG "},
}};

}  // namespace

std::string_view rigband_text(int64_t hz) {
  for (const bandedge& b : bands)
    if (hz >= b.low && hz <= b.high) return b.text;
  return {};
}

std::string_view rigmode_text(std::string_view rigmode) {
  for (const modeword& m : modes)
    if (m.rig == rigmode) return m.log;
  return {};
}

}  // namespace kob
