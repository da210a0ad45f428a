// The work done between key polls.
#include "frame/idle.h"

#include <cstdio>

#include "frame/fkeyline.h"
#include "term/conout.h"
#include "term/sjtext.h"
#include "term/waits.h"

namespace kob {
namespace {

constexpr uint8_t period_attr = attr_cyan;

}  // namespace

void clock_draw(const framectx& k, const calendar& now) {
  char text[32];  // room for any int the clock could give, though each part is two digits
  std::snprintf(text, sizeof text, " %02u/%02u/%02u %02u:%02u:%02u ",
                static_cast<unsigned>(now.year) % 100, static_cast<unsigned>(now.month) % 100,
                static_cast<unsigned>(now.day) % 100, static_cast<unsigned>(now.hour) % 100,
                static_cast<unsigned>(now.minute) % 100, static_cast<unsigned>(now.second) % 100);
  int row = k.frame().clockrow - 1;
  if (!textscreen::inside(0, row)) return;
  for (int i = 0; i < clock_width; ++i)
    k.m.scr.put_single(clock_col + i, row, static_cast<uint8_t>(text[i]),
                       k.m.scr.at(clock_col + i, row).attr);
}

void clock_blank(const framectx& k) {
  // Before the first layout there is no clock row yet.
  int row = k.frame().clockrow - 1;
  if (!textscreen::inside(0, row)) return;
  for (int i = 0; i < clock_width; ++i)
    k.m.scr.put_single(clock_col + i, row, ' ', k.m.scr.at(clock_col + i, row).attr);
}

void period_draw(const framectx& k, const calendar& now) {
  const contestrules& r = k.cfg.rules;
  int row = k.frame().clockrow - 1;
  if (r.period.empty() || !textscreen::inside(0, row)) return;
  std::string text = period_text(r, jst_minutes(now.year, now.month, now.day, now.hour, now.minute));
  putstr_at(k.m, period_col, row, padcopy(text, period_width), period_attr);
}

void idle_service(framectx& k) {
  // A key poll inside the work run here (the serial poll, a CW message sent) comes back through
  // the idle hook; running again there would nest without end.
  if (k.frame().inidle) return;
  struct running {
    bool& flag;
    explicit running(bool& f) : flag(f) { flag = true; }
    ~running() { flag = false; }
  } guard(k.frame().inidle);
  calendar now = k.m.clk.now();
  if (now.second != k.frame().lastsecond) {
    if (tobcd(now.hour) == k.frame().alarm_hour && tobcd(now.minute) == k.frame().alarm_minute)
      beep(k.m, 2);
    k.frame().lastsecond = now.second;
    clock_draw(k, now);
    if (k.frame().work) k.frame().work->each_second();
  }
  // The same pass as the second: the minute's work runs at its first second, not one later.
  if (now.minute != k.frame().lastminute) {
    k.frame().lastminute = now.minute;
    period_draw(k, now);
    if (k.frame().work) k.frame().work->each_minute();
  }
  fkey_follow_shift(k);
  if (k.frame().work) k.frame().work->each_pass();
}

}  // namespace kob
