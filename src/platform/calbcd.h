// The calendar clock as the BIOS read it: six BCD bytes, the weekday in the low half of the month byte.
#pragma once
#include <array>
#include <cstdint>

#include "platform/devices.h"

namespace kob {

// Year (two digits), month << 4 | weekday (the month 1 to 12 as one hex digit), day, hour, minute, second.
using calbytes = std::array<uint8_t, 6>;

uint8_t tobcd(int v);        // 0 to 99
int frombcd(uint8_t b);
calbytes calendar_bcd(const calendar& c);
calbytes calendar_bcd(clock& clk);
// Back to numbers; a two-digit year from 80 on is of the 1900s.
calendar bcd_calendar(const calbytes& b);

}  // namespace kob
