// Reading and writing the call-history CSV, and the pre-fill of a page from it.
#include "aids/callhist.h"

#include <algorithm>
#include <map>
#include <vector>

#include "aids/scpfile.h"
#include "cfg/cfgtext.h"
#include "logstore/logfile.h"
#include "logstore/logline.h"
#include "aids/textlines.h"
#include "term/conout.h"
#include "term/sjtext.h"

namespace kob {
namespace {

constexpr size_t chf_filemax = 32u << 20;
constexpr const char* chf_header = "Call,Name,Exch1,Remarks";

std::string upper(std::string_view s) {
  std::string u(s);
  for (char& c : u)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return u;
}

std::string trim(std::string_view s) {
  std::string t(s);
  rtrim(t);
  ltrim(t);
  return t;
}

// One CSV line into its fields; a quoted field keeps its commas, "" stands for a quote.
std::vector<std::string> csvfields(std::string_view line) {
  std::vector<std::string> out(1);
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (quoted) {
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
        out.back() += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        out.back() += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      out.emplace_back();
    } else {
      out.back() += c;
    }
  }
  for (std::string& f : out) f = trim(f);
  return out;
}

std::string csvquote(std::string_view f) {
  if (f.find_first_of(",\"") == std::string_view::npos) return std::string(f);
  std::string q = "\"";
  for (char c : f) q += c == '"' ? std::string("\"\"") : std::string(1, c);
  return q + "\"";
}

bool iscall(std::string_view s) {
  return !s.empty() && s.size() <= scp_callmax && scp_parse(s).badline == 0 && !scp_parse(s).calls.empty();
}

int column(const std::vector<std::string>& head, std::initializer_list<std::string_view> names) {
  for (size_t i = 0; i < head.size(); ++i)
    for (std::string_view n : names)
      if (upper(head[i]) == n) return static_cast<int>(i);
  return -1;
}

}  // namespace

histtext chf_parse(std::string_view text) {
  histtext t;
  std::vector<std::string> head;
  int call = -1, name = -1, exch = -1, rmk = -1;
  aids_lines(text, [&](int lineno, std::string_view line) {
    std::string bare = trim(line);
    if (bare.empty() || bare[0] == '#') return true;
    std::vector<std::string> f = csvfields(line);
    if (head.empty()) {
      head = f;
      if (!head.empty() && upper(head[0]) == "!!ORDER!!") head.erase(head.begin());
      call = column(head, {"CALL"});
      name = column(head, {"NAME"});
      exch = column(head, {"EXCH1", "EXCH", "NR", "NUMBER", "RCVD"});
      rmk = column(head, {"REMARKS", "USERTEXT", "COMMENT", "RMKS"});
      if (call < 0 || (name < 0 && exch < 0)) {
        t.badline = lineno;
        return false;
      }
      return true;
    }
    auto get = [&](int c) { return c >= 0 && c < static_cast<int>(f.size()) ? f[static_cast<size_t>(c)] : std::string(); };
    std::string c = upper(get(call));
    if (!iscall(c)) return true;
    histentry e{padcopy(get(name), 12), padcopy(get(exch), 11), padcopy(get(rmk), 54)};
    for (std::string* s : {&e.name, &e.exch, &e.remarks}) rtrim(*s);
    t.h.calls[c] = std::move(e);
    return true;
  });
  return t;
}

int chf_load(callhistory& h, const cfgdata& c, machine& m) {
  h.calls.clear();
  if (c.chf.empty() || c.chf == "#") return 0;
  conprintf(m, "CHF=\x1b[36m%s\x1b[m 読込中。", c.chf.c_str());
  std::string raw;
  if (!aids_readfile(m.env, c.chf, chf_filemax, raw)) {
    m.con.write("\n    読込失敗。コール履歴を使えません。(open)\n");
    return -1;
  }
  cfgtext txt = cfg_decode(raw);
  histtext t;
  if (txt.coding == cfgcoding::neither || txt.coding == cfgcoding::nocode) {
    t.badline = txt.badline > 0 ? txt.badline : 1;
  } else {
    t = chf_parse(txt.text);
  }
  if (t.badline != 0) {
    conprintf(m, "\n    読込失敗。コール履歴を使えません。(形式違い %d 行目)\n", t.badline);
    return -1;
  }
  h = std::move(t.h);
  conprintf(m, " (\x1b[33m%ld\x1b[m)\n", static_cast<long>(h.calls.size()));
  return static_cast<int>(h.calls.size());
}

namespace {

const histentry* chf_find(const callhistory& h, std::string_view call) {
  if (h.calls.empty()) return nullptr;
  auto it = h.calls.find(upper(trim(call)));
  return it == h.calls.end() ? nullptr : &it->second;
}

}  // namespace

std::string chf_exch(const callhistory& h, std::string_view call) {
  const histentry* e = chf_find(h, call);
  return e ? e->exch : std::string();
}

unsigned chf_prefill(const callhistory& h, const cfgdata& c, logrec& page) {
  const histentry* e = chf_find(h, page.get(f_call));
  if (!e) return 0;
  unsigned filled = 0;
  auto fill = [&](int f, const std::string& v, int width) {
    if (v.empty() || !trim(page.get(f)).empty()) return;
    page.set(f, padcopy(v, width));
    filled |= 1u << f;
  };
  fill(f_rcvdno, e->exch, c.mln);
  fill(f_name, e->name, 12);
  return filled;
}

histwrite chf_fromlog(const logstore& ls, const cfgdata& c) {
  histwrite w;
  std::map<std::string, histentry> calls;
  for (int n = 1; n <= ls.logcount; ++n) {
    logtext t = lognget(ls, c, n);
    if (!t.ok()) {
      w.error = t.error;
      w.text.clear();
      return w;
    }
    std::string_view line = t.line;
    if (linefield(line, f_csd).substr(0, 1) == "D") continue;
    std::string call = upper(trim(linefield(line, f_call)));
    if (!iscall(call)) continue;
    histentry& e = calls[call];
    // The last contact that has each part gives it.
    for (auto [f, part] : {std::pair{f_name, &e.name}, std::pair{f_rcvdno, &e.exch}, std::pair{f_remarks, &e.remarks}}) {
      std::string v = trim(linefield(line, f));
      if (!v.empty()) *part = v;
    }
  }
  w.text = std::string(chf_header) + "\n";
  for (const auto& [call, e] : calls)
    w.text += call + "," + csvquote(e.name) + "," + csvquote(e.exch) + "," + csvquote(e.remarks) + "\n";
  w.calls = static_cast<int>(calls.size());
  return w;
}

}  // namespace kob
