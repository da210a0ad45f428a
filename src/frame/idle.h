// The work done between key polls: the clock line, the alarm and the key line following SHIFT.
#pragma once
#include "frame/framectx.h"

namespace kob {

inline constexpr int clock_col = 4;     // 0-based first column of the clock
inline constexpr int clock_width = 19;  // " YY/MM/DD HH:MM:SS "
inline constexpr int period_col = 55;   // the contest period's words, over the version
inline constexpr int period_width = 10;

inline uint8_t tobcd(int v) { return static_cast<uint8_t>((v / 10 % 10) << 4 | v % 10); }

void idle_service(framectx& k);
// Writes the clock into the clock row, straight into the screen cells (attributes stay).
void clock_draw(const framectx& k, const calendar& now);
// Blanks the 19 cells of the clock.
void clock_blank(const framectx& k);
// The contest period's words on the clock row ("残り 3:25"); nothing without a period.
void period_draw(const framectx& k, const calendar& now);

}  // namespace kob
