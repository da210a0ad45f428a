// Writers of HAMLOG's files shaped like the real ones: HAMLOG.DBS with its dBase header, HAMLOG.DBR,
// B-tree indexes of several levels and the code table ALLJA.DAT. Used by the tests, the fuzz seeds,
// the benchmarks and the demo station.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lookup/hamformat.h"

namespace kob::stationfiles {

// One QSO as HAMLOG keeps it; texts are Shift-JIS.
struct hamqso {
  std::string call, portable, code, grid;
  std::array<uint8_t, 4> freq{};  // hamfreq_band or hamfreq_number
  std::string mode, name, qsl = "J  ";
  int year = 2024, month = 1, day = 1, hour = 0, minute = 0;
  bool utc = false;
  std::string hisrst = "599", myrst = "599";
  std::string qth, rm1, rm2;  // the text record; none when all three are empty
};

// The band text form of the frequency field, four characters.
std::array<uint8_t, 4> hamfreq_band(std::string_view band);
// The number form: the seven digits of value, the position s of the last significant character
// and the position p of the point (7 for none).
std::array<uint8_t, 4> hamfreq_number(uint32_t value, int s, int p);

// One record with the given text pointer.
hamrecbytes hamrec_pack(const hamqso& q, uint32_t textptr);
// One text record.
std::string hamtext_pack(const hamqso& q);

struct dbsshape {
  uint8_t version = dbs_version;
  uint16_t recsize = hamrec::size;  // records longer than 58 carry zero bytes after the fields
  bool dbase = true;                // the 449-byte header with its field descriptors; else 12 bytes
  uint8_t year = 24, month = 1, day = 1;
};
// The whole HAMLOG.DBS: header, records, the closing 0x1A.
std::string dbs_image(const std::vector<hamrecbytes>& recs, const dbsshape& shape = {});
// HAMLOG.DBR with its 256-byte header; offsets[i] is where texts[i] starts (0 for an empty one).
std::string dbr_image(const std::vector<std::string>& texts, std::vector<uint32_t>& offsets);

// A key of an index with its record number.
struct ndxkey {
  std::string key;
  int32_t recno;
};
struct ndxshape {
  int keylen = 6;
  int pernode = 0;  // entries per node, 0 = as many as a block holds
  std::string expression = "CALLS";
};
// The index file: entries sorted by key (stable), leaves and inner nodes up to a single root.
// An empty list gives a header whose root is 0.
std::string ndx_image(std::vector<ndxkey> keys, const ndxshape& shape = {});
// The number of levels the last ndx_image built (0 for an empty index).
int ndx_levels_built();

// One ALLJA.DAT row: code, place name (Shift-JIS), the four further bytes.
struct alljarow {
  std::string code, name, extra = "    ";
};
std::string allja_image(const std::vector<alljarow>& rows, uint8_t version = allja_version);

// The three HAMLOG files of a database: HAMLOG.DBS, HAMLOG.DBR and CALL.NDX under dir.
bool hamlog_write(const std::string& dir, const std::vector<hamqso>& qsos, const dbsshape& shape = {},
                  const ndxshape& index = {});

bool file_write(const std::string& path, std::string_view bytes);
// The whole file, or an empty text.
std::string file_read(const std::string& path);

}  // namespace kob::stationfiles
