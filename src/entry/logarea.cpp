// The log area: scrolled by each commit, filled from the log store at start-up and after changes.
#include "entry/logarea.h"

#include "logstore/logfile.h"
#include "logstore/logline.h"
#include "term/conout.h"

namespace kob {
namespace {

void put_line(kobctx& k, int row, int n, std::string_view line) {
  putstr_at(k.m, 1, k.cfg.logtop - 1 + row, logshow(n, line), attr_white);
}

}  // namespace

void logarea_add(kobctx& k, int n, std::string_view line) {
  const cfgdata& c = k.cfg;
  if (c.exp < 1) return;
  // A short log stands from the top row down; once the area is full it moves up by one row.
  if (n >= 1 && n <= c.exp) {
    put_line(k, n - 1, n, line);
    return;
  }
  int top = c.logtop - 1, bottom = top + c.exp - 1;
  scroll_up(k.m, 0, top, screen_cols - 1, bottom, 0);
  put_line(k, c.exp - 1, n, line);
}

void logarea_rewrite(kobctx& k, int n, std::string_view line) {
  const cfgdata& c = k.cfg;
  int count = k.log.logcount;
  if (c.exp < 1 || n < 1 || n > count || n <= count - c.exp) return;
  // A short log stands from the top row; a full area ends with the last record on its bottom row.
  int row = count <= c.exp ? n - 1 : c.exp - 1 - (count - n);
  put_line(k, row, n, line);
}

void tyokuzendsp(kobctx& k) {
  const cfgdata& c = k.cfg;
  if (c.exp < 1) return;
  fill_char(k.m, 0, c.logtop - 1, screen_cols - 1, c.logtop + c.exp - 2, ' ');
  logtailtext tail = logtail(k.log, c, c.exp);
  if (!tail.ok()) fatal(k.way, tail.error);
  for (size_t i = 0; i < tail.lines.size(); ++i)
    put_line(k, static_cast<int>(i), tail.first + static_cast<int>(i), tail.lines[i]);
}

}  // namespace kob
