// The electronic log's check after F19 has written it.
#include "output/elogscreen.h"

#include <algorithm>
#include <cstdio>

#include "platform/fileio.h"
#include "term/choice.h"
#include "term/sjtext.h"

namespace kob {
namespace {

constexpr size_t elog_max = 1 << 26;  // far more than 65535 contacts need
constexpr int show_col = 1, show_row = 3, show_width = 78;
constexpr size_t show_lines = 16;
constexpr size_t indent = 4;
constexpr int show_seconds = 30;

}  // namespace

elogrules elog_rules(const cfgdata& cfg) {
  const contestrules& r = cfg.rules;
  elogrules out;
  for (const category& c : r.categories) out.codes.push_back(c.code);
  auto when = [](int64_t minute) {
    jststamp t = jst_stamp(minute);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", t.year, t.month, t.day, t.hour, t.minute);
    return std::string(text);
  };
  // The sheet's times are whole minutes: the last one inside is a minute before the end.
  if (!r.period.empty()) out.period = std::pair{when(r.period.front().start), when(r.period.back().end - 1)};
  if (exch_checked(r.exch)) out.exch = r.exch;
  return out;
}

std::vector<elogfinding> elog_check_file(const std::string& path, const elogrules& rules) {
  std::optional<std::string> bytes = file_read(path, elog_max);
  if (!bytes) return {{0, "電子ログ " + path + " が読めません"}};
  return elog_check(*bytes, rules);
}

void elog_show(term& t, const std::vector<elogfinding>& findings) {
  // Each finding over as many rows as it needs, the rows after its first indented.
  std::vector<std::string> rows;
  size_t shown = 0;
  for (; shown < findings.size(); ++shown) {
    std::vector<std::string> own;
    std::string rest = elog_finding_text(findings[shown]);
    while (!rest.empty()) {
      std::string head = sj_head(rest, show_width - 2 - (own.empty() ? 0 : indent));
      if (head.empty()) break;
      own.push_back((own.empty() ? "" : std::string(indent, ' ')) + head);
      rest.erase(0, head.size());
    }
    if (rows.size() + own.size() > show_lines) break;
    rows.insert(rows.end(), own.begin(), own.end());
  }
  if (shown < findings.size())
    rows.push_back("ほか " + std::to_string(findings.size() - shown) + " 件 (kob --check ですべて表示)");
  std::string text;
  for (const std::string& r : rows) text += r + "\n";
  text += elog_verdict(elog_faults(findings));
  t.m.gr.select(0, -1);
  win_message(t, show_col, show_row, show_width, static_cast<int>(rows.size()) + 2, " 電子ログの点検", text,
              show_seconds);
  t.m.gr.select(1, -1);
}

}  // namespace kob
