// Byte layouts of the user-list source files and of the EMS lists.
#pragma once
#include <cstdint>

namespace kob {

// Source kinds, recognised in the order 1, 2, 3, 0.
enum srckind : int { src_text = 0, src_kind1 = 1, src_kind2 = 2, src_binary = 3 };

inline constexpr int src_kind1_head = 36;  // bytes that carry the kind 1 signature
inline constexpr int src_kind1_sig1 = 26, src_kind1_sig2 = 28;
inline constexpr uint16_t src_kind1_word1 = 0x0EEF, src_kind1_word2 = 0x748C;
inline constexpr int src_binary_head = 93;  // kinds 2 and 3
inline constexpr int src_binary_sig1 = 87, src_binary_sig2 = 89;
inline constexpr uint16_t src_kind2_word1 = 0x62AC, src_kind2_word2 = 0x2FC3;
inline constexpr uint16_t src_kind3_word1 = 0xD585, src_kind3_word2 = 0x2469;
inline constexpr int src_binary_subhdr = 91;  // 4, offset of the sub-header
// The offset reaches two bytes past the signature block: the reader takes 95 bytes for it.
inline constexpr int src_binary_read = src_binary_subhdr + 4;
inline constexpr int src_titlew = 23;         // title bytes 0 to 22

// The 28-byte sub-header of kinds 2 and 3.
namespace srcsub {
inline constexpr int first = 0;      // 4, offset of the first record
inline constexpr int seed = 20;      // 4
inline constexpr int codebase = 24;  // 4
inline constexpr int size = 28;
}  // namespace srcsub

// A kind 3 record: a fixed part, then QTH and further text.
namespace src3rec {
inline constexpr int call = 0;     // 4, callpack
inline constexpr int code = 4;     // 4, callpack of the code plus the code base
inline constexpr int length = 8;   // record length XOR the byte at offset 10
inline constexpr int lengthkey = 10;
inline constexpr int name = 9;     // 12, scrambled
inline constexpr int var = 21;     // record length - 21, scrambled
inline constexpr int fixed = 21;
inline constexpr int maxsize = 103;
inline constexpr int namewords = 6;
}  // namespace src3rec

// A kind 0 record line: "'" and fixed columns.
inline constexpr char src_text_mark = '\'';
namespace src0rec {
inline constexpr int call = 1, name = 7, code = 19, qth = 25;  // widths 6, 12, 6, 28
}

// EMS lists.
inline constexpr int ems_plain_line = 26;  // 24 characters, CR, LF
inline constexpr int ems_plain_text = 24;
inline constexpr int ems_plain_checks[] = {24, 50, 76};  // CR LF at each
inline constexpr int ems_binary_record = 20;
namespace emshdr {
inline constexpr int title = 0;        // 24
inline constexpr int signature = 2088; // CR, LF, 0x1A, 0x1A
inline constexpr int first = 2092;
inline constexpr int version = 2100;   // format version x 100
inline constexpr int sum1 = 2104;      // sum of the words before it; also the seed value
inline constexpr int count = 2108;
inline constexpr int sum2 = 2112;      // sum of the words before it
inline constexpr int size = 2176;
}  // namespace emshdr
inline constexpr uint8_t ems_signature[4] = {0x0D, 0x0A, 0x1A, 0x1A};
inline constexpr uint32_t ems_version = 4;
// A binary EMS record.
namespace emsrec {
inline constexpr int call = 0;  // 4, callpack
inline constexpr int name = 4;  // 12, scrambled
inline constexpr int code = 16; // 4, callpack, scrambled
inline constexpr int words = 8; // scrambled words from offset 4
}  // namespace emsrec

// The sum of the 32-bit little-endian words before offset end.
uint32_t ems_sum(const uint8_t* header, int end);

}  // namespace kob
