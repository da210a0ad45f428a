// The electronic log's check: the summary's required tags, the e-mail address, the category and
// its power, and every log-sheet line by the JARL's rules, the claimed score against the sheet.
#include "output/elogcheck.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "cfg/cfgdata.h"
#include "cfg/cfgkeys.h"

namespace kob {
namespace {

struct textline {
  int no;
  std::string_view text;
};

std::vector<textline> lines_of(std::string_view file) {
  std::vector<textline> out;
  int no = 0;
  for (size_t at = 0; at < file.size();) {
    size_t end = file.find('\n', at);
    if (end == std::string_view::npos) end = file.size();
    std::string_view l = file.substr(at, end - at);
    if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
    out.push_back({++no, l});
    at = end + 1;
  }
  return out;
}

std::vector<std::string_view> words(std::string_view s, char sep) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < s.size()) {
    while (sep == ' ' && i < s.size() && s[i] == ' ') ++i;
    if (i >= s.size()) break;
    size_t j = s.find(sep, i);
    if (j == std::string_view::npos) j = s.size();
    out.push_back(s.substr(i, j - i));
    i = j + 1;
  }
  return out;
}

bool digits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string trim(std::string_view s) {
  size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string_view::npos) return {};
  size_t b = s.find_last_not_of(" \t\r\n");
  return std::string(s.substr(a, b - a + 1));
}

// The summary's required tags and what belongs in them, with the setting that gives it.
struct required {
  std::string_view tag;
  const char* what;
};
constexpr required required_tags[] = {
    {"CONTESTNAME", "コンテストの名称"},
    {"CATEGORYCODE", "参加部門種目コード (KOBEMAIL.CFG の Ecc=)"},
    {"CALLSIGN", "コールサイン (KOB.CFG の CAL=)"},
    {"TOTALSCORE", "総得点"},
    {"ADDRESS", "連絡先住所 (KOBEMAIL.CFG の Ead=)"},
    {"NAME", "局免許者の氏名 (KOBEMAIL.CFG の Esm=)"},
    {"EMAIL", "電子メールアドレス (KOBEMAIL.CFG の Eem=)"},
    {"POWER", "最大空中線電力 (KOBEMAIL.CFG の Epm=)"},
    {"OATH", "宣誓文"},
    {"DATE", "申請日付"},
    {"SIGNATURE", "署名 (KOBEMAIL.CFG の Ecy=)"},
};

// The texts that stand for an item not filled in: the settings' placeholders and the fixed ones
// of the R1.0 sheet.
bool placeholder(std::string_view v) {
  static constexpr std::string_view fixed[] = {"申請日付を記載", "参加部門種目コードナンバー", "参加部門種目名称", "意見"};
  for (std::string_view f : fixed)
    if (v == f) return true;
  static constexpr std::string_view keys[] = {"Eop=", "Ead=", "Ete=", "Esm=", "Eem=", "Ecl=",
                                              "Epm=", "Etk=", "Eml=", "Etn=", "Eto=", "Ecy=", "Ecc=", "Epl="};
  for (std::string_view k : keys) {
    const cfgkey* c = cfg_findkey(k);
    if (c && c->text && *c->text && v == c->text) return true;
  }
  return false;
}

struct tagvalue {
  int line = 0;  // of the opening tag; 0: no such tag
  std::string value;
};

// "<TAG>value</TAG>" in the summary, the value possibly over several lines.
tagvalue find_tag(const std::vector<textline>& ls, size_t from, size_t to, std::string_view tag) {
  std::string open = "<" + std::string(tag) + ">", close = "</" + std::string(tag) + ">";
  for (size_t i = from; i < to; ++i) {
    size_t at = ls[i].text.find(open);
    if (at == std::string_view::npos) continue;
    tagvalue tv{ls[i].no, {}};
    std::string_view rest = ls[i].text.substr(at + open.size());
    for (size_t j = i; j < to; ++j) {
      size_t end = rest.find(close);
      if (end != std::string_view::npos) {
        tv.value += rest.substr(0, end);
        tv.value = trim(tv.value);
        return tv;
      }
      tv.value += std::string(rest) + "\n";
      if (j + 1 < to) rest = ls[j + 1].text;
    }
    tv.value = trim(tv.value);
    return tv;
  }
  return {};
}

bool email_address(std::string_view v) {
  size_t at = v.find('@');
  if (at == 0 || at == std::string_view::npos || v.find('@', at + 1) != std::string_view::npos) return false;
  std::string_view domain = v.substr(at + 1);
  size_t dot = domain.find('.');
  if (dot == 0 || dot == std::string_view::npos || domain.back() == '.' || domain.find("..") != std::string_view::npos)
    return false;
  for (char c : v) {
    auto b = static_cast<unsigned char>(c);
    if (b <= 0x20 || b >= 0x7F || c == ',' || c == '<' || c == '>') return false;
  }
  return true;
}

// Watts of "50", "10W", "0.5W", "1kW"; nullopt for anything else.
std::optional<double> watts(std::string v) {
  if (v.empty() || !((v[0] >= '0' && v[0] <= '9'))) return std::nullopt;
  char* end = nullptr;
  double w = std::strtod(v.c_str(), &end);
  std::string unit = trim(end);
  if (unit.empty() || unit == "W" || unit == "w") return w;
  if (unit == "kW" || unit == "KW" || unit == "kw") return w * 1000;
  if (unit == "mW" || unit == "mw") return w / 1000;
  return std::nullopt;
}

bool realdate(std::string_view d) {
  if (d.size() != 10 || d[4] != '-' || d[7] != '-' || !digits(d.substr(0, 4)) || !digits(d.substr(5, 2)) ||
      !digits(d.substr(8, 2)))
    return false;
  int y = std::atoi(std::string(d.substr(0, 4)).c_str()), m = std::atoi(std::string(d.substr(5, 2)).c_str()),
      day = std::atoi(std::string(d.substr(8, 2)).c_str());
  static constexpr int mdays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (m < 1 || m > 12 || day < 1 || day > mdays[m - 1]) return false;
  bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return !(m == 2 && day == 29 && !leap);
}

bool realtime(std::string_view t) {
  return t.size() == 5 && t[2] == ':' && digits(t.substr(0, 2)) && digits(t.substr(3, 2)) &&
         std::atoi(std::string(t.substr(0, 2)).c_str()) < 24 && std::atoi(std::string(t.substr(3, 2)).c_str()) < 60;
}

// The bands of the JARL's log sheet, in MHz and GHz.
constexpr std::string_view jarl_bands[] = {"1.9", "3.5", "7",    "10",   "14",   "18",   "21",   "24",  "28",
                                           "50",  "144", "430",  "1200", "2400", "5600", "10.1G", "10.4G", "24G",
                                           "47G", "75G", "77G", "135G", "248G"};
constexpr const char* band_list = "1.9 3.5 7 14 21 28 50 144 430 1200 2400 5600 10.1G ...";

// A report field: two or three digits; one joined to its number says where the blank goes.
std::optional<std::string> report_finding(std::string_view f, const char* which) {
  if ((f.size() == 2 || f.size() == 3) && digits(f)) return std::nullopt;
  size_t n = 0;
  while (n < f.size() && f[n] >= '0' && f[n] <= '9') ++n;
  if (n >= 2 && f.size() > 3) {
    // The tone digit of a CW report is 9 nearly always; a phone report has two digits.
    size_t rst = n >= 3 && f[2] == '9' ? 3 : 2;
    return std::string(which) + "RSTとナンバーの間に空白を入れて下さい (" + std::string(f) + " → " +
           std::string(f.substr(0, rst)) + " " + std::string(f.substr(rst)) + ")";
  }
  return std::string(which) + "RSTは2桁か3桁の数字で書いて下さい (" + std::string(f) + ")";
}

constexpr size_t points_digits = 4;  // a contact's points: far below 10000
constexpr size_t score_digits = 18;  // a claimed score that 64 bits hold
constexpr double max_coeff = 100;    // a field day's coefficient is a few units

struct tally {
  long long points = 0, mults = 0;
  bool complete = true;  // every line carries its multiplier and points
  int lines = 0;
};

void check_line_r2(const textline& l, const elogrules& rules, tally& t, std::vector<elogfinding>& out) {
  auto find = [&out, &l](std::string text) { out.push_back({l.no, std::move(text)}); };
  // A line that cannot be read whole leaves the score untold.
  bool whole = t.complete;
  t.complete = false;
  for (char c : l.text) {
    auto b = static_cast<unsigned char>(c);
    if (c == '\t') return find("タブではなく半角の空白で区切って下さい");
    if (b < 0x20 || b >= 0x7F) return find("半角英数字と記号だけで書いて下さい (全角文字や半角カナがあります)");
  }
  std::vector<std::string_view> f = words(l.text, ' ');
  ++t.lines;
  if (f.size() < 9)
    return find("項目が " + std::to_string(f.size()) +
                " 個しかありません。日付 時刻 バンド モード 相手局 送信RST 送信ナンバー 受信RST 受信ナンバー の9項目が要ります");
  if (!realdate(f[0])) find("日付は 2026-04-25 の形で書いて下さい (" + std::string(f[0]) + ")");
  if (!realtime(f[1])) find("時刻は 21:05 の形で書いて下さい (" + std::string(f[1]) + ")");
  if (std::find(std::begin(jarl_bands), std::end(jarl_bands), f[2]) == std::end(jarl_bands))
    find("バンド " + std::string(f[2]) + " はJARLの形式にありません (" + band_list + ")");
  if (auto r = report_finding(f[5], "送信")) find(*r);
  if (auto r = report_finding(f[7], "受信")) find(*r);
  if (rules.period && realdate(f[0]) && realtime(f[1])) {
    std::string when = std::string(f[0]) + " " + std::string(f[1]);
    if (when < rules.period->first || when > rules.period->second)
      find("交信時刻 " + when + " がコンテスト期間 (" + rules.period->first + " - " + rules.period->second +
           ") の外です");
  }
  if (rules.exch) {
    exchverdict v = exch_check(*rules.exch, f[8]);
    bool claims = f[9] != "-" && !f[9].empty();
    if (f.size() >= 11 && f[10] != "0") claims = true;
    if (!v.ok) {
      if (claims) find(v.why + "。得点 0、マルチ - で書いて下さい");
      else out.push_back({l.no, v.why + " (0 点で記載済み)", true});
    }
  }
  if (f.size() < 11) return;
  if (!digits(f[10]) || f[10].size() > points_digits)
    return find("得点は4桁までの数字で書いて下さい (" + std::string(f[10]) + ")");
  t.complete = whole;
  t.points += std::atoll(std::string(f[10]).c_str());
  if (f[9] != "-") ++t.mults;
}

void check_line_r1(const textline& l, tally& t, std::vector<elogfinding>& out) {
  for (char c : l.text) {
    auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b >= 0x7F) {
      out.push_back({l.no, "半角英数字と記号だけで書いて下さい (全角文字や半角カナがあります)"});
      return;
    }
  }
  std::vector<std::string_view> f = words(l.text, ',');
  ++t.lines;
  if (f.size() < 10 || !digits(f[9]) || f[9].size() > points_digits) {
    t.complete = false;
    return;
  }
  t.points += std::atoll(std::string(f[9]).c_str());
  if (!f[6].empty()) ++t.mults;
}

}  // namespace

std::vector<elogfinding> elog_check(std::string_view file, const elogrules& rules) {
  std::vector<elogfinding> out;
  std::vector<textline> ls = lines_of(file);
  size_t head = ls.size(), summary_end = ls.size(), sheet = ls.size(), sheet_end = ls.size();
  for (size_t i = 0; i < ls.size(); ++i) {
    if (head == ls.size() && ls[i].text.find("<SUMMARYSHEET") != std::string_view::npos) head = i;
    else if (head < ls.size() && summary_end == ls.size() && ls[i].text.find("</SUMMARYSHEET>") != std::string_view::npos)
      summary_end = i;
    else if (sheet == ls.size() && ls[i].text.find("<LOGSHEET") != std::string_view::npos) sheet = i;
    else if (sheet < ls.size() && sheet_end == ls.size() && ls[i].text.find("</LOGSHEET>") != std::string_view::npos)
      sheet_end = i;
  }
  if (head == ls.size()) {
    out.push_back({0, "<SUMMARYSHEET VERSION=R2.1> で始まるサマリーシートがありません"});
    return out;
  }
  std::string_view headline = ls[head].text;
  bool r1 = headline.find("VERSION=R1.0") != std::string_view::npos;
  if (!r1 && headline.find("VERSION=R2.1") == std::string_view::npos)
    out.push_back({ls[head].no, "サマリーシートの版を VERSION=R2.1 にして下さい"});
  if (summary_end == ls.size()) out.push_back({0, "</SUMMARYSHEET> がありません"});

  std::vector<tagvalue> values;
  std::string known;
  for (const std::string& c : rules.codes) known += (known.empty() ? "" : " ") + c;
  for (const required& r : required_tags) {
    tagvalue tv = find_tag(ls, head, summary_end, r.tag);
    values.push_back(tv);
    std::string tag = "<" + std::string(r.tag) + ">";
    // The contest's own codes, for the operator to choose from.
    std::string what = r.what;
    if (r.tag == "CATEGORYCODE" && !known.empty()) what += " [" + known + "]";
    if (tv.line == 0)
      out.push_back({0, tag + " がありません。" + what + "を書いて下さい"});
    else if (tv.value.empty())
      out.push_back({tv.line, tag + " が空です。" + what + "を書いて下さい"});
    else if (placeholder(tv.value))
      out.push_back({tv.line, tag + " が見本の文「" + tv.value + "」のままです。" + what + "を書いて下さい"});
  }
  auto value = [&values](std::string_view tag) -> const tagvalue& {
    for (size_t i = 0; i < std::size(required_tags); ++i)
      if (required_tags[i].tag == tag) return values[i];
    return values[0];
  };
  const tagvalue& email = value("EMAIL");
  if (email.line && !email.value.empty() && !placeholder(email.value) && !email_address(email.value))
    out.push_back({email.line, "<EMAIL> の「" + email.value + "」は電子メールアドレスではありません (例 ja1zzz@example.jp)"});
  const tagvalue& call = value("CALLSIGN");
  for (char c : call.value) {
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/')) {
      out.push_back({call.line, "<CALLSIGN> は半角の英数字と / で書いて下さい (" + call.value + ")"});
      break;
    }
  }
  const tagvalue& code = value("CATEGORYCODE");
  bool code_set = code.line && !code.value.empty() && !placeholder(code.value);
  if (code_set && !rules.codes.empty() && code.value != "CHECKLOG" &&
      std::find(rules.codes.begin(), rules.codes.end(), code.value) == rules.codes.end()) {
    out.push_back({code.line, "参加部門種目コード " + code.value + " はこのコンテストにありません (" + known + ")"});
  }
  const tagvalue& power = value("POWER");
  if (power.line && !power.value.empty() && !placeholder(power.value)) {
    std::optional<double> w = watts(power.value);
    if (!w) {
      out.push_back({power.line, "<POWER> は 50W のように数字とWで書いて下さい (" + power.value + ")"});
    } else if (code_set) {
      for (const elogrules::powerlimit& p : rules.limits)
        if (p.code == code.value && *w > p.watts)
          out.push_back({power.line, "空中線電力 " + power.value + " は部門 " + p.code + " の上限 " +
                                         std::to_string(p.watts) + "W を超えています"});
    }
  }

  tally t;
  if (sheet == ls.size()) {
    out.push_back({0, "<LOGSHEET> で始まるログシートがありません"});
  } else {
    if (sheet_end == ls.size()) out.push_back({0, "</LOGSHEET> がありません"});
    for (size_t i = sheet + 1; i < sheet_end; ++i) {
      std::string_view l = ls[i].text;
      if (trim(l).empty() || l[0] == '#' || l.substr(0, 4) == "DATE") continue;
      if (r1)
        check_line_r1(ls[i], t, out);
      else
        check_line_r2(ls[i], rules, t, out);
    }
  }
  const tagvalue& total = value("TOTALSCORE");
  bool number = digits(total.value) && total.value.size() <= score_digits;
  if (total.line && number && t.complete && sheet != ls.size()) {
    long long claimed = std::atoll(total.value.c_str());
    long long sheet_score = t.points * t.mults;
    tagvalue fd = find_tag(ls, head, summary_end, "FDCOEFF");
    double coeff = 1;
    if (!fd.value.empty()) coeff = std::atof(fd.value.c_str());
    if (!std::isfinite(coeff) || coeff <= 0 || coeff > max_coeff) coeff = 1;
    long long expected = std::llround(static_cast<double>(sheet_score) * coeff);
    // Rounded or cut, as the operator worked out the field day's score.
    if (claimed != expected && claimed != static_cast<long long>(static_cast<double>(sheet_score) * coeff))
      out.push_back({total.line, "<TOTALSCORE> " + total.value + " がログシートの集計 (得点 " +
                                     std::to_string(t.points) + " × マルチ " + std::to_string(t.mults) +
                                     (coeff != 1 ? " × 係数 " + fd.value : std::string()) + " = " +
                                     std::to_string(expected) + ") と違います"});
  } else if (total.line && !total.value.empty() && !number) {
    out.push_back({total.line, "<TOTALSCORE> は数字で書いて下さい (" + total.value + ")"});
  }
  std::stable_sort(out.begin(), out.end(), [](const elogfinding& a, const elogfinding& b) { return a.line < b.line; });
  return out;
}

std::string elog_finding_text(const elogfinding& f) {
  std::string text = (f.note ? "注: " : "") + f.text;
  return f.line ? std::to_string(f.line) + "行目: " + text : text;
}

size_t elog_faults(const std::vector<elogfinding>& found) {
  return static_cast<size_t>(std::count_if(found.begin(), found.end(), [](const elogfinding& f) { return !f.note; }));
}

std::string elog_verdict(size_t findings) {
  if (findings == 0) return "JARLの受付規則に照らして、このまま送れます";
  return std::to_string(findings) + " 件を直してから送って下さい";
}

}  // namespace kob
