// The rate figures from the log store's minutes and their words on the entry form.
#include "aids/rate.h"

#include <algorithm>
#include <cstdio>

#include "term/conout.h"
#include "term/sjtext.h"

namespace kob {
namespace {

constexpr int rate_col = 53;  // between "RMKS" and "CSD" of the title row
constexpr int hour = 60;

}  // namespace

std::vector<int64_t> rate_minutes(const logstore& ls) {
  std::vector<int64_t> out;
  size_t n = std::min<size_t>(ls.logcount, ls.stamps.size());
  out.reserve(n);
  for (size_t i = 0; i < n; ++i)
    if (ls.stamps[i] >= 0) out.push_back(ls.stamps[i]);
  std::sort(out.begin(), out.end());
  return out;
}

ratefigures rate_figures(const std::vector<int64_t>& sorted, int64_t now) {
  ratefigures r;
  for (int64_t m : sorted) {
    if (m > now) continue;
    if (m > now - 10) ++r.last10;
    if (m > now - hour) ++r.last60;
  }
  // The window from each contact's minute on: a best 60 minutes starts with a contact.
  size_t end = 0;
  for (size_t i = 0; i < sorted.size(); ++i) {
    if (end < i) end = i;
    while (end < sorted.size() && sorted[end] < sorted[i] + hour) ++end;
    int count = static_cast<int>(end - i);
    if (count > r.best60) {
      r.best60 = count;
      r.beststart = sorted[i];
    }
  }
  return r;
}

std::string rate_text(const ratefigures& r) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "10分%d 60分%d 最高%d", r.last10, r.last60, r.best60);
  return padcopy(buf, rate_width);
}

int64_t rate_now(machine& m) {
  calendar now = m.clk.now();
  return jst_minutes(now.year, now.month, now.day, now.hour, now.minute);
}

void rate_show(const logstore& ls, const cfgdata& c, machine& m) {
  putstr_at(m, rate_col, c.nop + 2, rate_text(rate_figures(rate_minutes(ls), rate_now(m))), attr_white);
}

}  // namespace kob
