// Mode words of the nodes' comments and the contest segments of the Japanese bands.
#include "cluster/spotmode.h"

#include <array>
#include <cctype>
#include <string>

namespace kob {
namespace {

// A word of a comment as the nodes and skimmers write it ("CW 25 dB 22 WPM", "FT8 -12 dB").
// An empty rig name is the sideband of the frequency: lower below 10 MHz, upper above.
struct modeword {
  std::string_view word, log, rig;
};
constexpr std::array<modeword, 19> words{{
    {"CW", "CW ", "CW"},      {"SSB", "SSB", ""},       {"USB", "SSB", "USB"},   {"LSB", "SSB", "LSB"},
    {"PHONE", "SSB", ""},     {"FM", "FM ", "FM"},      {"AM", "AM ", "AM"},     {"RTTY", "RTY", "RTTY"},
    {"FT8", "DG ", "PKTUSB"}, {"FT4", "DG ", "PKTUSB"}, {"JT65", "DG ", "PKTUSB"}, {"JT9", "DG ", "PKTUSB"},
    {"Q65", "DG ", "PKTUSB"}, {"MSK144", "DG ", "PKTUSB"}, {"JS8", "DG ", "PKTUSB"}, {"PSK", "DG ", "PKTUSB"},
    {"PSK31", "DG ", "PKTUSB"}, {"DIGI", "DG ", "PKTUSB"}, {"DATA", "DG ", "PKTUSB"},
}};

// The frequencies JARL sets aside by mode in its domestic contests (Hz, inclusive), one row a
// segment; the rest of each band takes every mode and leaves the radio's mode alone.
struct segment {
  int64_t low, high;
  std::string_view log, rig;
};
constexpr std::array<segment, 22> segments{{
    {1'801'000, 1'820'000, "CW ", "CW"},     {1'850'000, 1'875'000, "SSB", "LSB"},
    {3'510'000, 3'530'000, "CW ", "CW"},     {3'535'000, 3'570'000, "SSB", "LSB"},
    {7'010'000, 7'040'000, "CW ", "CW"},     {7'060'000, 7'140'000, "SSB", "LSB"},
    {14'050'000, 14'080'000, "CW ", "CW"},   {14'250'000, 14'300'000, "SSB", "USB"},
    {21'050'000, 21'080'000, "CW ", "CW"},   {21'350'000, 21'450'000, "SSB", "USB"},
    {28'050'000, 28'080'000, "CW ", "CW"},   {28'600'000, 28'850'000, "SSB", "USB"},
    {29'200'000, 29'300'000, "FM ", "FM"},   {50'050'000, 50'090'000, "CW ", "CW"},
    {50'350'000, 51'000'000, "SSB", "USB"},  {51'000'001, 52'000'000, "FM ", "FM"},
    {144'050'000, 144'090'000, "CW ", "CW"}, {144'250'000, 144'500'000, "SSB", "USB"},
    {144'750'000, 145'600'000, "FM ", "FM"}, {430'050'000, 430'090'000, "CW ", "CW"},
    {430'250'000, 430'700'000, "SSB", "USB"}, {432'100'000, 434'000'000, "FM ", "FM"},
}};

constexpr int64_t upper_sideband_hz = 10'000'000;

std::string_view sideband(int64_t hz) { return hz < upper_sideband_hz ? "LSB" : "USB"; }

}  // namespace

spotmode spot_mode(std::string_view comment, int64_t hz) {
  std::string word;
  for (size_t i = 0; i <= comment.size(); ++i) {
    unsigned char c = i < comment.size() ? static_cast<unsigned char>(comment[i]) : ' ';
    if (std::isalnum(c)) {
      word += static_cast<char>(std::toupper(c));
      continue;
    }
    for (const modeword& w : words)
      if (w.word == word) return {w.log, w.rig.empty() ? sideband(hz) : w.rig};
    word.clear();
  }
  for (const segment& s : segments)
    if (hz >= s.low && hz <= s.high) return {s.log, s.rig};
  return {};
}

}  // namespace kob
