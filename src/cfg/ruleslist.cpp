// Reading the list file of valid multipliers: its loading line, Shift-JIS or UTF-8, one a line.
#include "cfg/ruleslist.h"

#include <algorithm>
#include <cstdio>

#include "cfg/cfgtext.h"
#include "platform/console.h"
#include "platform/dospath.h"
#include "platform/machine.h"

namespace kob {
namespace {

constexpr size_t keymax = 8;          // the multiplier key of a dupetable entry
constexpr size_t filemax = 1 << 20;   // a list of every city and county is some 10 KB

bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\x1A'; }

}  // namespace

void rules_parselist(exchrules& r, std::string_view text) {
  r.listed.clear();
  size_t at = 0;
  while (at < text.size()) {
    size_t lf = text.find('\n', at);
    std::string_view line = text.substr(at, lf == std::string_view::npos ? std::string_view::npos : lf - at);
    at = lf == std::string_view::npos ? text.size() : lf + 1;
    size_t w = 0;
    while (w < line.size() && blank(line[w])) ++w;
    size_t e = w;
    while (e < line.size() && !blank(line[e])) ++e;
    std::string_view word = line.substr(w, e - w);
    if (word.empty() || word[0] == '#' || word[0] == ';' || word.size() > keymax) continue;
    // The check refuses a received number with other characters, so such a word matches nothing.
    if (!std::all_of(word.begin(), word.end(), [](char c) { return c > ' ' && c < 0x7F; })) continue;
    r.listed.emplace_back(word);
  }
  std::sort(r.listed.begin(), r.listed.end());
  r.listed.erase(std::unique(r.listed.begin(), r.listed.end()), r.listed.end());
}

int rules_loadlist(exchrules& r, machine& m, std::string_view dir) {
  if (!(r.kinds & ml_file)) return 0;
  bool pathgiven = r.listfile.find_first_of("/\\:") != std::string::npos;
  std::string name = pathgiven ? r.listfile : std::string(dir) + r.listfile;
  m.con.write("MLT=\e[36m" + r.listfile + "\e[m 読込中。");
  dosfile f = dos_open(m.env, name, dosmode::read);
  std::string raw;
  if (f)
    for (int c; raw.size() <= filemax && (c = f.get()) != EOF;) raw += static_cast<char>(c);
  cfgtext t = cfg_decode(raw);
  if (!f || raw.size() > filemax || t.coding == cfgcoding::neither || t.coding == cfgcoding::nocode) {
    m.con.write("\n    読込失敗。\n");
    r.kinds &= ~static_cast<unsigned>(ml_file);
    r.listed.clear();
    return -1;
  }
  rules_parselist(r, t.text);
  m.con.write(" (\e[33m" + std::to_string(r.listed.size()) + "\e[m)\n");
  return static_cast<int>(r.listed.size());
}

}  // namespace kob
