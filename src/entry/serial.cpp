// The serial-number marks of the sent contest number.
#include "entry/serial.h"

#include <cstdio>

#include "term/sjtext.h"

namespace kob {
namespace {


struct serialmark {
  char mark;
  int digits;
  bool behind;
};

constexpr serialmark marks[] = {
    {'#', 3, false},
    {'$', 4, false},
    {'%', 3, true},
    {'&', 4, true},
};

}  // namespace

void serial_apply(entrypages& pages, int page, int logcount, int mln) {
  std::string_view tmpl = pages[defaults_slot].get(f_sentno);
  const serialmark* m = nullptr;
  for (const serialmark& s : marks)
    if (!tmpl.empty() && tmpl[0] == s.mark) m = &s;
  if (!m) {
    pages[page].set(f_sentno, tmpl);
    return;
  }
  std::string text = rtrimmed(tmpl.substr(1));
  char num[16];
  std::snprintf(num, sizeof num, "%0*d", m->digits, page == 0 ? logcount + 1 : 0);
  std::string out = m->behind ? text + num : num + text;
  if (static_cast<int>(out.size()) < mln) out.resize(mln, ' ');
  pages[page].set(f_sentno, out);
}

}  // namespace kob
