// Template operations: find, set and load key lines, and the lines of KOB.CFG in their order.
#include "setup/setuptemplate.h"

#include "term/sjtext.h"

namespace kob {
namespace {

// The key of which a definition has several lines: the categories of entry.
constexpr std::string_view listkey = "CTG=";

std::string stored(std::string_view line) {
  std::string s(line);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
  return sj_head(s, tpl_text_max);
}

}  // namespace

bool tpl_iskey(std::string_view text) {
  return text.size() >= 4 && text[3] == '=' && text[0] != ' ' && text[0] != '[';
}

int setup_find(const setuptemplate& tpl, std::string_view key) {
  if (key.size() < 4) return -1;
  for (size_t i = 0; i < tpl.lines.size(); ++i) {
    const std::string& t = tpl.lines[i].text;
    if (tpl_iskey(t) && std::string_view(t).substr(0, 4) == key.substr(0, 4)) return static_cast<int>(i);
  }
  return -1;
}

std::string setup_value(const setuptemplate& tpl, std::string_view key) {
  int i = setup_find(tpl, key);
  return i < 0 ? std::string() : tpl.lines[static_cast<size_t>(i)].text.substr(4);
}

bool setup_isfixed(const setuptemplate& tpl, std::string_view key) {
  int i = setup_find(tpl, key);
  return i >= 0 && tpl.lines[static_cast<size_t>(i)].fixed;
}

std::string setup_set(setuptemplate& tpl, std::string_view line) {
  int i = setup_find(tpl, line);
  if (i < 0 || tpl.lines[static_cast<size_t>(i)].fixed) return {};
  tplline& l = tpl.lines[static_cast<size_t>(i)];
  l.text = stored(line);
  l.fixed = true;
  return l.text;
}

std::string setup_load(setuptemplate& tpl, std::string_view line) {
  int i = setup_find(tpl, line);
  if (i < 0) return {};
  if (line.substr(0, 4) == listkey) {
    size_t last = static_cast<size_t>(i);
    while (last + 1 < tpl.lines.size() && tpl.lines[last + 1].text.starts_with(listkey)) ++last;
    std::string_view was = std::string_view(tpl.lines[last].text).substr(4);
    if (!was.empty() && was != "#") {
      tpl.lines.insert(tpl.lines.begin() + static_cast<long>(last) + 1, tplline{false, stored(line)});
      return tpl.lines[last + 1].text;
    }
    i = static_cast<int>(last);
  }
  tplline& l = tpl.lines[static_cast<size_t>(i)];
  l.text = stored(line);
  return l.text;
}

void setup_clearrules(setuptemplate& tpl) {
  int i = setup_find(tpl, listkey);
  if (i >= 0) {
    auto first = tpl.lines.begin() + i;
    auto end = first + 1;
    while (end != tpl.lines.end() && end->text.starts_with(listkey)) ++end;
    tpl.lines.erase(first + 1, end);
    first->text = std::string(listkey) + "#";
  }
  for (const char* none : {"MLT=#", "SUF=#", "NSH=#", "MLG=0", "IVP=0", "PRD=#"}) setup_load(tpl, none);
}

std::vector<tplcategory> setup_categories(const setuptemplate& tpl) {
  std::vector<tplcategory> out;
  int i = setup_find(tpl, listkey);
  for (size_t l = i < 0 ? tpl.lines.size() : static_cast<size_t>(i);
       l < tpl.lines.size() && tpl.lines[l].text.starts_with(listkey); ++l) {
    std::string_view word = std::string_view(tpl.lines[l].text).substr(listkey.size());
    size_t colon = word.find(':');
    std::string_view code = word.substr(0, colon);
    if (code.empty() || code == "#") continue;
    out.push_back({std::string(code), colon == std::string_view::npos ? "" : std::string(word.substr(colon + 1))});
  }
  return out;
}

void setup_drop(setuptemplate& tpl, std::string_view key) {
  int i = setup_find(tpl, key);
  if (i < 0) return;
  auto first = tpl.lines.begin() + i;
  while (first != tpl.lines.begin() && (first - 1)->text.starts_with(' ')) --first;
  tpl.lines.erase(first, tpl.lines.begin() + i + 1);
}

std::vector<std::string> setup_cfglines(const setuptemplate& tpl, std::string_view comments) {
  std::vector<std::string> out;
  auto put = [&](const std::string& t) { out.push_back(t.size() < 5 ? " " + t : t); };
  size_t i = 0;
  for (; i < tpl.lines.size() && i < static_cast<size_t>(tpl_header_lines); ++i) put(tpl.lines[i].text);
  if (!comments.empty()) {
    size_t pos = 0;
    while (pos < comments.size()) {
      size_t lf = comments.find('\n', pos);
      size_t stop = lf == std::string_view::npos ? comments.size() : lf;
      out.emplace_back(comments.substr(pos, stop - pos));
      pos = lf == std::string_view::npos ? comments.size() : lf + 1;
    }
    out.emplace_back("     ");
  }
  for (; i < tpl.lines.size(); ++i) put(tpl.lines[i].text);
  return out;
}

}  // namespace kob

namespace kob {

void setup_closelists(setuptemplate& tpl) {
  static constexpr const char* keys[] = {"UZ1=", "UZ2=", "UZ3=", "UZ4=", "UZ5=", "UZ6=", "UZ7=",
                                         "UZ8=", "UZ9=", "UZ0=", "EMT=", "RSF=", "CNV="};
  for (const char* k : keys) {
    int i = setup_find(tpl, k);
    if (i >= 0 && tpl.lines[static_cast<size_t>(i)].text.size() == 4) tpl.lines[static_cast<size_t>(i)].text += "#";
  }
}

}  // namespace kob
