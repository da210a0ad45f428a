// The electronic log's check after F19 has written it.
#include "output/elogscreen.h"

#include <algorithm>

#include "platform/fileio.h"
#include "term/choice.h"
#include "term/sjtext.h"

namespace kob {
namespace {

constexpr size_t elog_max = 1 << 26;  // far more than 65535 contacts need
constexpr int show_col = 1, show_row = 3, show_width = 78;
constexpr size_t show_lines = 16;
constexpr int show_seconds = 30;

}  // namespace

elogrules elog_rules(const cfgdata&) { return {}; }

std::vector<elogfinding> elog_check_file(const std::string& path, const elogrules& rules) {
  std::optional<std::string> bytes = file_read(path, elog_max);
  if (!bytes) return {{0, "電子ログ " + path + " が読めません"}};
  return elog_check(*bytes, rules);
}

void elog_show(term& t, const std::vector<elogfinding>& findings) {
  std::string text;
  size_t shown = std::min(findings.size(), show_lines);
  for (size_t i = 0; i < shown; ++i) text += sj_head(elog_finding_text(findings[i]), show_width - 2) + "\n";
  if (findings.size() > shown)
    text += "ほか " + std::to_string(findings.size() - shown) + " 件 (kob --check ですべて表示)\n";
  text += elog_verdict(findings.size());
  int rows = static_cast<int>(shown + (findings.size() > shown ? 1 : 0)) + 2;
  t.m.gr.select(0, -1);
  win_message(t, show_col, show_row, show_width, rows, " 電子ログの点検", text, show_seconds);
  t.m.gr.select(1, -1);
}

}  // namespace kob
