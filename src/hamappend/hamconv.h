// One contest-log line cut into the fields of a HAMLOG record, and those fields as HAMLOG's bytes.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "lookup/hamformat.h"

namespace kob {

// Where remarks 2 of HAMLOG comes from: the menu choice less one.
enum class hamrm2 : int { contest = 0, empty = 1, text = 2 };

// The conversion record: every field blank-padded to its width.
enum hamconvfield : int {
  hc_call, hc_portable, hc_date, hc_time, hc_hisrst, hc_myrst, hc_freq, hc_mode, hc_code,
  hc_grid, hc_name, hc_qsl1, hc_qsl2, hc_qsl3, hc_qth, hc_rm1, hc_rm2, hamconv_fields
};

struct hamconvpart {
  int width;
  int col;  // column of the log line; -1: remarks 2, which comes by the hamrm2 mode
};
// The fields' widths and the log columns they come from, in field order.
extern const std::array<hamconvpart, hamconv_fields> hamconv_layout;
// Columns 146 to 199 of the line: CSD, a blank and the two contest numbers.
inline constexpr int hamconv_contestcol = 146;

struct hamconv {
  std::array<std::string, hamconv_fields> f;
};

hamconv hamconv_from_line(std::string_view line, hamrm2 mode, std::string_view text);

// 10 times the first character's digit plus the second's; a character that is no digit counts 0.
uint8_t twodigit(char tens, char units);
// The 4-byte frequency field of seven characters of text: the band text as it stands when
// characters 4 and 5 are blank, else the number form.
std::array<uint8_t, 4> hamfreq_encode(std::string_view seven);

// The 57 bytes after the deletion byte, with the text pointer.
std::array<uint8_t, hamrec::size - 1> hamrec_data(const hamconv& c, uint32_t textptr);
// The text record: three lengths, then QTH, remarks 1 and remarks 2 without trailing blanks.
std::string hamtext_record(const hamconv& c);

}  // namespace kob
