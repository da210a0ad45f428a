// Reading MASTER.SCP and the calls of CALL.NDX for the super check.
#include "aids/scpfile.h"

#include <algorithm>

#include "aids/textlines.h"
#include "platform/console.h"
#include "term/conout.h"

namespace kob {
namespace {

constexpr size_t scp_filemax = 16u << 20;  // a world list of active calls is some 500 KB

bool callchar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/';
}
bool blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

int load_master(std::vector<std::string>& calls, const cfgdata& c, machine& m) {
  std::string name = scp_name(c, m.env);
  if (name.empty()) return 0;
  conprintf(m, "SCP=\x1b[36m%s\x1b[m 読込中。", name.c_str());
  std::string raw;
  if (!aids_readfile(m.env, name, scp_filemax, raw)) {
    m.con.write("\n    読込失敗。スーパーチェックを使えません。(open)\n");
    return 1;
  }
  scptext t = scp_parse(raw);
  if (t.badline != 0) {
    conprintf(m, "\n    読込失敗。スーパーチェックを使えません。(形式違い %d 行目)\n", t.badline);
    return 1;
  }
  if (t.calls.empty()) {
    m.con.write("\n    読込失敗。スーパーチェックを使えません。(コールがありません)\n");
    return 1;
  }
  conprintf(m, " (\x1b[33m%ld\x1b[m)\n", static_cast<long>(t.calls.size()));
  calls.insert(calls.end(), t.calls.begin(), t.calls.end());
  return 0;
}

// Every key of the index in order; the walk stops at its end or at a failure, which it names.
int load_hamlog(std::vector<std::string>& calls, ndxreader& x, const cfgdata& c, machine& m) {
  if (c.sch != 1) return 0;
  conprintf(m, "SCH=\x1b[36m%s\x1b[m ハムログのコール読込中。", c.han.c_str());
  if (ndx_open(x, m.env, c.han) != 0) {
    m.con.write("\n    読込失敗。ハムログのコールをスーパーチェックに使えません。(open)\n");
    return 1;
  }
  ndx_setkey(x, {});
  std::vector<std::string> keys;
  std::string last;
  for (;;) {
    ndxresult r = ndx_next(x);
    if (r.recno == 0) break;
    if (r.recno < 0) {
      ndx_close(x);
      conprintf(m, "\n    読込失敗。ハムログのコールをスーパーチェックに使えません。(%s)\n", r.text.c_str());
      return 1;
    }
    std::string key = r.text.substr(0, x.keylen);
    key.erase(std::find(key.begin(), key.end(), '\0'), key.end());
    key.erase(key.find_last_not_of(' ') + 1);
    key.erase(0, key.find_first_not_of(' '));
    // Equal keys stand together in the index: each call once.
    if (key.empty() || key == last || !std::all_of(key.begin(), key.end(), callchar)) continue;
    last = key;
    keys.push_back(key);
  }
  ndx_close(x);
  conprintf(m, " (\x1b[33m%ld\x1b[m)\n", static_cast<long>(keys.size()));
  calls.insert(calls.end(), keys.begin(), keys.end());
  return 0;
}

}  // namespace

scptext scp_parse(std::string_view text) {
  scptext t;
  aids_lines(text, [&](int lineno, std::string_view line) {
    size_t a = 0, b = line.size();
    while (a < b && blank(line[a])) ++a;
    while (b > a && blank(line[b - 1])) --b;
    std::string_view call = line.substr(a, b - a);
    if (call.empty() || call[0] == '#') return true;
    if (call.size() > scp_callmax || !std::all_of(call.begin(), call.end(), callchar)) {
      t.calls.clear();
      t.badline = lineno;
      return false;
    }
    std::string up(call);
    for (char& ch : up)
      if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    t.calls.push_back(std::move(up));
    return true;
  });
  return t;
}

std::string scp_name(const cfgdata& c, const environment& env) {
  std::string name = env.get("KOB_SCP").value_or("");
  if (name.empty()) name = c.scp;
  return name == "#" ? std::string() : name;
}

int scp_load(calllist& l, ndxreader& x, const cfgdata& c, machine& m) {
  std::vector<std::string> calls;
  int failed = load_master(calls, c, m) + load_hamlog(calls, x, c, m);
  l = calllist_make(std::move(calls));
  return failed;
}

}  // namespace kob
