// The log store's run-long state: the record count and the dupetable with its work copy; what its operations come to.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "logstore/bandtab.h"
#include "platform/devices.h"

namespace kob {

// Byte offsets of one 16-byte dupetable entry. Words are little-endian, as on the PC.
namespace dupe {
inline constexpr int call = 0;    // 4 bytes: low-order word of the packed call, then the high-order word
inline constexpr int recno = 4;   // 2 bytes: record number from 1; 0 marks the entry after the last
inline constexpr int band = 6;    // band code in bits 0-6, the CW flag in bit 7; 0 when not a contest QSO
inline constexpr int key = 7;     // 8 bytes: multiplier key, blank-padded
inline constexpr int keylen = 8;
inline constexpr int flag = 15;   // see dupeflag
inline constexpr int size = 16;
}  // namespace dupe

// Values of the flag byte; the tally's work copy adds dupe and nomult.
namespace dupeflag {
inline constexpr char counts = '1';
inline constexpr char none = ' ';
inline constexpr char dupe = '0';
inline constexpr char nomult = 'z';
}  // namespace dupeflag

struct dupeentry {
  std::array<uint8_t, dupe::size> b{};

  uint32_t call() const {
    return static_cast<uint32_t>(word(dupe::call + 2)) << 16 | word(dupe::call);
  }
  void setcall(uint32_t packed) {
    setword(dupe::call, static_cast<uint16_t>(packed & 0xFFFF));
    setword(dupe::call + 2, static_cast<uint16_t>(packed >> 16));
  }
  uint16_t recno() const { return word(dupe::recno); }
  void setrecno(uint16_t n) { setword(dupe::recno, n); }
  uint8_t band() const { return b[dupe::band]; }
  void setband(uint8_t v) { b[dupe::band] = v; }
  std::string_view key() const {
    return {reinterpret_cast<const char*>(b.data() + dupe::key), dupe::keylen};
  }
  char flag() const { return static_cast<char>(b[dupe::flag]); }
  void setflag(char c) { b[dupe::flag] = static_cast<uint8_t>(c); }
  // Key and flag together, as multkey gives them (9 bytes).
  void setkeyflag(std::string_view nine) {
    for (int i = 0; i < dupe::keylen + 1; ++i)
      b[dupe::key + i] = static_cast<uint8_t>(i < static_cast<int>(nine.size()) ? nine[i] : ' ');
  }

 private:
  uint16_t word(int at) const { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); }
  void setword(int at, uint16_t v) {
    b[at] = static_cast<uint8_t>(v & 0xFF);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
  }
};

// What an operation on the log came to: done, or the message the program stops with.
struct [[nodiscard]] logstatus {
  const char* error = nullptr;  // null when done
  bool ok() const { return error == nullptr; }
};

// A record of another station of the same entry, as it came over the network.
struct peerrec {
  std::string station;
  int recno = 0;      // its number in that station's log
  std::string line;   // its 200 columns
  dupeentry entry;    // built as for a local record (recno the station's own)
};

// What the score of one band comes to, as the tally counts it for the electronic log.
struct bandscore {
  int qsos = 0, points = 0, mults = 0;
};

// The tally of F19 kept record by record as the log changes (livescore.h): the contacts that
// count for a station on a band, and the first of each multiplier on a band.
struct livescore {
  struct rec {
    dupeentry e;
    int points = 0;  // by the points rule, whether or not the contact is the one that counts
  };
  std::vector<rec> recs;  // record n at n - 1
  std::map<std::pair<uint32_t, uint8_t>, std::set<uint16_t>> stations;  // flag "1": packed call, band byte
  std::map<std::pair<uint8_t, std::string>, std::set<uint16_t>> mults;  // those first, by band code and key
  std::array<bandscore, band_count> bands{};
  bool multpass = true;  // CCC=2: F19 counts a multiplier once a band; else every keyed contact
};

struct logstore {
  explicit logstore(const environment& e) : env(e) {}
  logstore(const logstore&) = delete;
  logstore& operator=(const logstore&) = delete;

  const environment& env;  // HLT= may be a DOS name, found in this environment
  uint16_t logcount = 0;  // records in the log file; the contact being entered is logcount + 1
  // LSZ= + 1 entries once logload has run: entry n - 1 describes record n.
  std::vector<dupeentry> dupetable;
  // Same capacity; the tally copies the first logcount entries here to sort and mark them.
  std::vector<dupeentry> work;
  // The other stations' records, in the order they first came; the index finds "station/recno".
  std::vector<peerrec> peers;
  std::unordered_map<std::string, size_t> peerindex;
  std::unordered_map<std::string, int> peercount;  // the records of each station heard
  int peerrefused = 0;  // records refused: past LSZ=, or of a station beyond the stations taken
  // The score of the local log, kept by every dupeset.
  livescore live;
  // Record n at n - 1: the JST minute of a contest contact (for its rate), -1 for the others and
  // for a record whose date and time are not all digits.
  std::vector<int64_t> stamps;

  int capacity() const { return dupetable.empty() ? 0 : static_cast<int>(dupetable.size()) - 1; }
};

}  // namespace kob
