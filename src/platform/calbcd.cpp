// The calendar clock as six BCD bytes.
#include "platform/calbcd.h"

namespace kob {

uint8_t tobcd(int v) {
  v = ((v % 100) + 100) % 100;
  return static_cast<uint8_t>((v / 10) << 4 | (v % 10));
}

int frombcd(uint8_t b) { return (b >> 4) * 10 + (b & 0x0F); }

calbytes calendar_bcd(const calendar& c) {
  return {tobcd(c.year), static_cast<uint8_t>((c.month & 0x0F) << 4 | (c.weekday & 0x0F)),
          tobcd(c.day),  tobcd(c.hour),
          tobcd(c.minute), tobcd(c.second)};
}

calbytes calendar_bcd(clock& clk) { return calendar_bcd(clk.now()); }

calendar bcd_calendar(const calbytes& b) {
  int yy = frombcd(b[0]);
  return calendar{yy >= 80 ? 1900 + yy : 2000 + yy, b[1] >> 4, frombcd(b[2]), frombcd(b[3]),
                  frombcd(b[4]), frombcd(b[5]), b[1] & 0x0F};
}

}  // namespace kob
