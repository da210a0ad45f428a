// The coded fields of a HAMLOG record as text: date, time and frequency.
#pragma once
#include <cstdint>
#include <string>

namespace kob {

// Year (bit 7 cleared), month and day as six digits.
std::string hamrec_date(const uint8_t* ymd);
// Hour and minute as four digits, then "U" (UTC) or "J" (Japan local time).
std::string hamrec_time(const uint8_t* hm);
// The 4-byte frequency field as text of width characters (1 to 7): the band text itself, or the
// number form with its decimal point.
std::string hamfreq_decode(const uint8_t* freq, int width);

}  // namespace kob
