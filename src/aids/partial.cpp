// The partial and super check drawn: log calls in the worked-before colours, a dupe reversed,
// the super check's calls in white, each section on its rows, packed from the left.
#include "aids/partial.h"

#include <algorithm>

#include "cfg/callpack.h"
#include "logstore/dupecheck.h"
#include "logstore/logline.h"
#include "term/conout.h"
#include "term/sjtext.h"

namespace kob {
namespace {

constexpr int label_col = 1;
constexpr int calls_col = 6;      // after the section's label
constexpr int last_col = 78;
constexpr const char* log_label = "ログ";
constexpr const char* scp_label = "SCP";
constexpr const char* more_mark = "...";
constexpr size_t per_row = 12;     // more calls than a row can hold: the rows decide

struct cellitem {
  std::string_view text;
  uint8_t attr;
};

// Packs items onto rows from top; the last row ends in "..." when items are left or more is set.
void pack(machine& m, int top, int rows, const char* label, const std::vector<cellitem>& items, bool more) {
  if (rows < 1) return;
  putstr_at(m, label_col, top, label, attr_cyan);
  int row = top, col = calls_col;
  size_t i = 0;
  for (; i < items.size(); ++i) {
    int w = static_cast<int>(items[i].text.size());
    if (col + w - 1 > last_col) {
      if (row == top + rows - 1) break;
      ++row;
      col = calls_col;
    }
    // Room for the mark after it on the last row when more follow.
    bool lastrow = row == top + rows - 1;
    bool follows = i + 1 < items.size() || more;
    if (lastrow && follows && col + w + 3 > last_col) break;
    putstr_at(m, col, row, items[i].text, items[i].attr);
    col += w + 1;
  }
  if (i < items.size() || more) putstr_at(m, col, row, more_mark, attr_white);
}

// The rows a section needs for its items.
int rows_needed(const std::vector<cellitem>& items) {
  int rows = items.empty() ? 0 : 1, col = calls_col;
  for (const cellitem& it : items) {
    int w = static_cast<int>(it.text.size());
    if (col + w - 1 > last_col) {
      ++rows;
      col = calls_col;
    }
    col += w + 1;
  }
  return rows;
}

}  // namespace

partialrows partial_rows(const cfgdata& c) {
  if (c.pck == 1) return {c.hap - 1, c.uzp - c.hap};
  if (c.pck == 2) return {c.hap - 1 + hamlog_rows(c), c.pch};
  return {};
}

std::vector<logmatch> partial_log(const logstore& ls, std::string_view part, unsigned char bandbyte, size_t max,
                                  bool& more) {
  struct hit {
    uint32_t call;
    bool dupe;
  };
  std::vector<hit> hits;
  auto look = [&](const dupeentry& e) {
    std::string call = callunpack(e.call());
    if (call.find(part) == std::string::npos) return;
    hits.push_back({e.call(), e.band() != 0 && e.band() == bandbyte});
  };
  for (int n = 0; n < ls.logcount && n < static_cast<int>(ls.dupetable.size()); ++n) look(ls.dupetable[n]);
  for (const peerrec& p : ls.peers) look(p.entry);
  std::sort(hits.begin(), hits.end(), [](const hit& a, const hit& b) { return a.call < b.call; });
  std::vector<logmatch> out;
  more = false;
  for (const hit& h : hits) {
    if (!out.empty() && callpack(out.back().call) == h.call) {
      out.back().dupe = out.back().dupe || h.dupe;
      continue;
    }
    if (out.size() == max) {
      more = true;
      break;
    }
    out.push_back({rtrimmed(callunpack(h.call)), h.dupe});
  }
  return out;
}

void partial_show(aidsstate& a, const logstore& ls, const cfgdata& c, machine& m, std::string_view typed,
                  const logrec& page) {
  partialrows r = partial_rows(c);
  if (!a.on || r.count < 1) return;
  bool still_blank = a.left_blank;
  for (int row = r.top; still_blank && row < r.top + r.count; ++row)
    still_blank = !m.scr.row_changed(row, a.blank_at);
  if (!still_blank) fill_char(m, 0, r.top, screen_cols - 1, r.top + r.count - 1, ' ');
  a.drawn = true;
  std::string part = rtrimmed(typed);
  ltrim(part);
  a.left_blank = part.size() < partial_minlen;
  a.blank_at = m.scr.changes();
  if (a.left_blank) return;

  size_t max = static_cast<size_t>(r.count) * per_row;
  bool logmore = false;
  logrec fitted = page;  // the line is fitted from a copy: the page is the editor's until the field is left
  unsigned char band = dupe_bandbyte(c.cwf, logrec_toline(fitted, c.mln));
  std::vector<logmatch> logged = partial_log(ls, part, band, max, logmore);
  calllist_find(a.scp, part, max, a.found);
  std::vector<cellitem> logitems, scpitems;
  for (const logmatch& l : logged)
    logitems.push_back({l.call, l.dupe ? static_cast<uint8_t>(c.hcd | attrbit::reverse) : c.hce});
  for (std::string_view s : a.found.calls) scpitems.push_back({s, attr_white});

  int logrows = rows_needed(logitems);
  bool scp = !scpitems.empty();
  if (scp && logrows >= r.count) logrows = std::max(r.count - 1, 0);
  if (logrows > r.count) logrows = r.count;
  if (r.count == 1 && !logitems.empty()) scp = false;
  pack(m, r.top, logrows, log_label, logitems, logmore);
  if (scp) pack(m, r.top + logrows, r.count - logrows, scp_label, scpitems, a.found.more);
}

void partial_done(aidsstate& a, const cfgdata& c, machine& m) {
  if (!a.drawn || c.pck != 1) return;
  partialrows r = partial_rows(c);
  fill_char(m, 0, r.top, screen_cols - 1, r.top + r.count - 1, ' ');
  a.drawn = false;
}

void partial_toggle(aidsstate& a, const cfgdata& c, machine& m) {
  a.on = !a.on;
  partialrows r = partial_rows(c);
  if (r.count > 0) fill_char(m, 0, r.top, screen_cols - 1, r.top + r.count - 1, ' ');
  a.drawn = false;
}

}  // namespace kob
