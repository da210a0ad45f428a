// Byte layouts of HAMLOG's database files (HAMLOG.DBS, HAMLOG.DBR) and of the code table ALLJA.DAT,
// shared by the lookup that reads them and the append that writes them.
#pragma once
#include <array>
#include <cstdint>

namespace kob {

// The 12 bytes at the start of HAMLOG.DBS and ALLJA.DAT that the logger uses. A real file goes on
// with dBase field descriptors; the header size says where record 1 starts.
namespace dbshdr {
inline constexpr int version = 0;  // 1 byte
inline constexpr int year = 1;     // 1 byte, calendar year modulo 100
inline constexpr int month = 2;
inline constexpr int day = 3;
inline constexpr int count = 4;    // 4 bytes, record count
inline constexpr int hdrsize = 8;  // 2 bytes, offset of record 1
inline constexpr int recsize = 10; // 2 bytes, record size with the deletion byte
inline constexpr int size = 12;
}  // namespace dbshdr

inline constexpr uint8_t dbs_version = 0x1A;     // HAMLOG.DBS as the lookup takes it
inline constexpr uint8_t dbs_version_old = 0x03; // also taken by the append
inline constexpr uint8_t allja_version = 0x03;   // ALLJA.DAT
inline constexpr uint8_t dbs_end = 0x1A;         // the byte after the last record

struct dbsheader {
  uint8_t version = 0, year = 0, month = 0, day = 0;
  uint32_t count = 0;
  uint16_t hdrsize = 0, recsize = 0;
};
// The header fields of 12 bytes.
dbsheader dbsheader_read(const uint8_t* bytes);
// The header fields into 12 bytes.
void dbsheader_put(const dbsheader& h, uint8_t* bytes);
// Offset of record n (from 1).
inline uint64_t dbs_offset(const dbsheader& h, uint32_t n) {
  return h.hdrsize + static_cast<uint64_t>(n - 1) * h.recsize;
}

// One HAMLOG.DBS record (`hamrec`), 58 bytes.
namespace hamrec {
inline constexpr int deleted = 0;   // 1, blank in every record the logger writes
inline constexpr int call = 1;      // 7
inline constexpr int portable = 8;  // 3
inline constexpr int code = 11;     // 6
inline constexpr int grid = 17;     // 6
inline constexpr int freq = 23;     // 4, hamfreq
inline constexpr int mode = 27;     // 3
inline constexpr int name = 30;     // 12, Shift-JIS
inline constexpr int qsl1 = 42;     // QSL route: "J", "N" or blank
inline constexpr int qsl2 = 43;
inline constexpr int qsl3 = 44;
inline constexpr int year = 45;     // 0..99, bit 7 set for the years 2000 to 2049
inline constexpr int month = 46;
inline constexpr int day = 47;
inline constexpr int hour = 48;
inline constexpr int minute = 49;   // bits 0-6; bit 7 set: UTC, clear: Japan local time
inline constexpr int hisrst = 50;   // first two report characters as a number
inline constexpr int hisrst3 = 51;  // the third character
inline constexpr int myrst = 52;
inline constexpr int myrst3 = 53;
inline constexpr int text = 54;     // 4, offset of the hamtext record in HAMLOG.DBR, 0 = none
inline constexpr int size = 58;
}  // namespace hamrec
using hamrecbytes = std::array<uint8_t, hamrec::size>;

inline constexpr uint8_t hamyear_2000 = 0x80;  // year byte: a year 2000 to 2049
inline constexpr uint8_t hamminute_utc = 0x80; // minute byte: the time is UTC
inline constexpr uint8_t hamfreq_number = 0x80; // last frequency byte: the numeric form

// The width of each text field of the record, by its offset.
inline constexpr int hamrec_callw = 7, hamrec_portablew = 3, hamrec_codew = 6, hamrec_gridw = 6,
                     hamrec_freqw = 4, hamrec_modew = 3, hamrec_namew = 12;

// The dBase field descriptors that follow the 32-byte file header of HAMLOG.DBS; with the
// deletion byte they make the 58-byte record.
struct dbsfield {
  const char* name;
  char type;
  uint8_t width;
};
inline constexpr std::array<dbsfield, 13> dbs_fields{{{"CALLS", 'C', 6}, {"IGN", 'C', 1},
    {"POTBL", 'C', 3}, {"CODE", 'C', 6}, {"GL", 'C', 6}, {"FREQ", 'C', 4}, {"MODE", 'C', 3},
    {"NAME", 'C', 12}, {"QSL", 'C', 3}, {"DATE", 'C', 3}, {"TIME", 'C', 2}, {"RST", 'C', 4},
    {"OFS", 'C', 4}}};
inline constexpr int dbase_filehdr = 32;     // the file header before the descriptors
inline constexpr int dbase_fielddesc = 32;   // one descriptor
inline constexpr uint8_t dbase_hdrend = 0x0D;  // after the last descriptor
// Inside a descriptor.
inline constexpr int dbase_fname = 0, dbase_fnamew = 11, dbase_ftype = 11, dbase_fwidth = 16;
inline constexpr int dbs_hdrsize = dbase_filehdr + 13 * dbase_fielddesc + 1;  // 449

// HAMLOG.DBR: its header, then `hamtext` records at the offsets their hamrec points at.
namespace dbrhdr {
inline constexpr int mark = 0;   // 0x1A
inline constexpr int year = 1;   // year, month, day as in HAMLOG.DBS
inline constexpr int count = 4;  // 4 bytes, number of text records
inline constexpr int size = 8;
}  // namespace dbrhdr
inline constexpr uint8_t dbr_mark = 0x1A;
inline constexpr int dbr_hdrsize = 256;  // the space HAMLOG keeps before the first text record

// One `hamtext` record: three lengths, then QTH, remarks 1 and remarks 2 run together.
namespace hamtext {
inline constexpr int qthlen = 0;  // 0..28
inline constexpr int rm1len = 1;  // 0..54
inline constexpr int rm2len = 2;  // 0..54
inline constexpr int text = 3;
inline constexpr int qthmax = 28, rmmax = 54;
inline constexpr int maxsize = text + qthmax + 2 * rmmax;  // 139
}  // namespace hamtext

// One ALLJA.DAT record.
namespace alljarec {
inline constexpr int deleted = 0;
inline constexpr int code = 1;    // 6, blank-padded
inline constexpr int name = 7;    // 28, Shift-JIS, blank-padded
inline constexpr int extra = 35;  // 4, carried along
inline constexpr int size = 39;
inline constexpr int codew = 6, namew = 28;
}  // namespace alljarec

}  // namespace kob
