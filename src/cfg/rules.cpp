// The valid exchanges of a contest, its period and its categories, read from their key values.
#include "cfg/rules.h"

#include <algorithm>

#include "platform/civildate.h"
#include "term/sjtext.h"

namespace kob {
namespace {

struct listword {
  std::string_view word;
  multlistkind kind;
  const char* name;  // in the messages
};

constexpr listword listwords[] = {
    {"PREF", ml_pref, "都府県支庁番号"}, {"KEN", ml_ken, "都道府県番号"}, {"JCC", ml_jcc, "市区番号"},
    {"JCG", ml_jcg, "郡番号"},           {"AREA", ml_area, "エリア番号"},
};

bool digit(char c) { return c >= '0' && c <= '9'; }
bool letter(char c) { return c >= 'A' && c <= 'Z'; }

// Binary search over a text of codes of one width, each followed by one blank.
bool inlist(std::string_view codes, std::string_view code) {
  size_t w = code.size() + 1;
  size_t lo = 0, hi = codes.size() / w;
  while (lo < hi) {
    size_t mid = (lo + hi) / 2;
    std::string_view c = codes.substr(mid * w, code.size());
    if (c == code) return true;
    if (c < code) lo = mid + 1; else hi = mid;
  }
  return false;
}

// A city that has wards: its own code heads the codes of its wards (1201 of 120101, Tokyo's
// 23 wards 1001 of 100101); contests take it for the whole city.
bool wardcity(std::string_view code) {
  std::string_view wards = builtin_codes[4];
  constexpr size_t w = 7;
  size_t lo = 0, hi = wards.size() / w;
  while (lo < hi) {
    size_t mid = (lo + hi) / 2;
    std::string_view head = wards.substr(mid * w, code.size());
    if (head == code) return true;
    if (head < code) lo = mid + 1; else hi = mid;
  }
  return false;
}

bool builtin(std::string_view code, size_t len) {
  return code.size() == len && inlist(builtin_codes[len - 2], code);
}

bool listed(const exchrules& r, std::string_view m) {
  if ((r.kinds & ml_pref) && ((builtin(m, 2) && m != "01") || builtin(m, 3))) return true;
  if ((r.kinds & ml_ken) && builtin(m, 2)) return true;
  bool inarea = r.areas.empty() || std::any_of(r.areas.begin(), r.areas.end(), [&](const std::string& a) {
                  return m.substr(0, a.size()) == a;
                });
  if ((r.kinds & ml_jcc) && inarea && (builtin(m, 4) || builtin(m, 6) || (m.size() == 4 && wardcity(m)))) return true;
  if ((r.kinds & ml_jcg) && inarea && builtin(m, 5)) return true;
  if ((r.kinds & ml_area) && m.size() == 1 && digit(m[0])) return true;
  return (r.kinds & ml_file) && std::binary_search(r.listed.begin(), r.listed.end(), m);
}

std::string_view nohash(std::string_view s) { return s == "#" ? std::string_view() : s; }

bool shapematch(std::string_view pattern, std::string_view t) {
  if (pattern.size() != t.size()) return false;
  for (size_t i = 0; i < t.size(); ++i) {
    char p = pattern[i];
    bool ok = p == '9' ? digit(t[i]) : p == 'A' ? letter(t[i]) : p == '?' || p == t[i];
    if (!ok) return false;
  }
  return true;
}

std::vector<std::string_view> split(std::string_view s, char sep) {
  std::vector<std::string_view> out;
  for (size_t at = 0;;) {
    size_t e = s.find(sep, at);
    out.push_back(s.substr(at, e == std::string_view::npos ? std::string_view::npos : e - at));
    if (e == std::string_view::npos) return out;
    at = e + 1;
  }
}

// "99A" as "数字2桁と英字1文字".
std::string shapewords(std::string_view pattern) {
  std::string out;
  for (size_t i = 0; i < pattern.size();) {
    size_t j = i;
    while (j < pattern.size() && pattern[j] == pattern[i]) ++j;
    std::string n = std::to_string(j - i);
    if (!out.empty()) out += "と";
    if (pattern[i] == '9') out += "数字" + n + "桁";
    else if (pattern[i] == 'A') out += "英字" + n + "文字";
    else if (pattern[i] == '?') out += n + "文字";
    else out += "「" + std::string(pattern.substr(i, j - i)) + "」";
    i = j;
  }
  return out;
}

std::string spaced(std::string_view letters) {
  std::string out;
  for (char c : letters) out += (out.empty() ? "" : " ") + std::string(1, c);
  return out;
}

std::string invalid(std::string_view number, std::string_view rest) {
  return "無効なナンバー: " + std::string(number) + std::string(rest);
}

int number(std::string_view s) {
  int v = 0;
  for (char c : s) v = v * 10 + (c - '0');
  return v;
}

bool alldigits(std::string_view s) { return !s.empty() && std::all_of(s.begin(), s.end(), digit); }

int64_t readstamp(std::string_view s) {
  if (s.size() != 12 || !alldigits(s)) return -1;
  return jst_minutes(number(s.substr(0, 4)), number(s.substr(4, 2)), number(s.substr(6, 2)),
                     number(s.substr(8, 2)), number(s.substr(10, 2)));
}

// Days from 2000-01-01, where the JST minutes count from.
constexpr int64_t days_2000 = 10957;

std::string two(int v) { return std::string(v < 10 ? "0" : "") + std::to_string(v); }

// JST minutes as "01/02 21:00" (month and day, hour and minute).
std::string stampwords(int64_t minute) {
  jststamp t = jst_stamp(minute);
  return two(t.month) + "/" + two(t.day) + " " + two(t.hour) + ":" + two(t.minute);
}

std::string hoursminutes(int64_t minutes) {
  std::string mm = std::to_string(minutes % 60);
  return std::to_string(minutes / 60) + ":" + (mm.size() < 2 ? "0" : "") + mm;
}

}  // namespace

bool rules_setmlt(exchrules& r, std::string_view word) {
  r.mlt = std::string(word);
  r.kinds = 0;
  r.listfile.clear();
  r.listed.clear();
  r.areas.clear();
  if (word.empty() || word == "#") return true;
  if (word[0] == '@') {
    if (word.size() < 2) return false;
    r.listfile = std::string(word.substr(1));
    r.kinds = ml_file;
    return true;
  }
  unsigned kinds = 0;
  size_t slash = word.find('/');
  std::vector<std::string> areas;
  if (slash != std::string_view::npos) {
    for (std::string_view a : split(word.substr(slash + 1), ',')) {
      if (a.size() != 2 || !alldigits(a)) return false;
      areas.emplace_back(a);
    }
    word = word.substr(0, slash);
  }
  for (std::string_view w : split(word, '+')) {
    auto it = std::find_if(std::begin(listwords), std::end(listwords), [&](const listword& l) { return l.word == w; });
    if (it == std::end(listwords)) return false;
    kinds |= it->kind;
  }
  r.kinds = kinds;
  r.areas = std::move(areas);
  return true;
}

bool rules_setprd(contestrules& r, std::string_view word) {
  r.prd = std::string(word);
  r.period.clear();
  if (word.empty() || word == "#") return true;
  std::vector<periodpart> parts;
  for (std::string_view p : split(word, ',')) {
    size_t dash = p.find('-');
    if (dash == std::string_view::npos) return false;
    periodpart part{readstamp(p.substr(0, dash)), readstamp(p.substr(dash + 1))};
    if (part.start < 0 || part.end <= part.start || (!parts.empty() && part.start < parts.back().end))
      return false;
    parts.push_back(part);
  }
  r.period = std::move(parts);
  return true;
}

void rules_addctg(contestrules& r, std::string_view word) {
  size_t colon = word.find(':');
  std::string_view code = word.substr(0, colon);
  if (code.empty() || code == "#") return;
  r.categories.push_back({std::string(code), colon == std::string_view::npos ? "" : std::string(word.substr(colon + 1))});
}

bool exch_checked(const exchrules& r) { return r.kinds != 0 || !nohash(r.suffixes).empty() || !nohash(r.shape).empty(); }

std::string exch_listname(const exchrules& r) {
  std::string out;
  auto add = [&](const char* name) { out += (out.empty() ? "" : "・") + std::string(name); };
  bool cities = (r.kinds & ml_jcc) && (r.kinds & ml_jcg);
  for (const listword& l : listwords) {
    if (!(r.kinds & l.kind)) continue;
    if (cities && l.kind == ml_jcc) add("市郡区番号");
    else if (!(cities && l.kind == ml_jcg)) add(l.name);
  }
  if (r.kinds & ml_file) add(("一覧(" + r.listfile + ")").c_str());
  if (!r.areas.empty() && (r.kinds & (ml_jcc | ml_jcg))) {
    std::string areas;
    for (const std::string& a : r.areas) areas += (areas.empty() ? "" : ",") + a;
    out += " (" + areas + ")";
  }
  return out;
}

std::vector<std::string> exch_multipliers(const exchrules& r) {
  std::vector<std::string> out;
  auto all = [&](size_t len, std::string_view skip = {}) {
    std::string_view codes = builtin_codes[len - 2];
    for (size_t at = 0; at + len <= codes.size(); at += len + 1)
      if (codes.substr(at, len) != skip) out.emplace_back(codes.substr(at, len));
  };
  if (r.kinds & ml_pref) {
    all(2, "01");
    all(3);
  } else if (r.kinds & ml_ken) {
    all(2);
  }
  if (r.kinds & ml_jcc) {
    all(4);
    all(6);
  }
  if (r.kinds & ml_jcg) all(5);
  if (r.kinds & ml_area)
    for (char d = '0'; d <= '9'; ++d) out.emplace_back(1, d);
  if (r.kinds & ml_file) out.insert(out.end(), r.listed.begin(), r.listed.end());
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

exchverdict exch_check(const exchrules& r, std::string_view rcvd) {
  if (!exch_checked(r)) return {};
  std::string t(rcvd.substr(0, rcvd.find('\0')));
  rtrim(t);
  ltrim(t);
  if (t.empty()) return {};
  for (char c : t) {
    auto b = static_cast<unsigned char>(c);
    if (b >= 0x81 && b != 0xA0 && (b < 0xA1 || b > 0xDF)) return {false, invalid(t, " に全角文字があります")};
    if (b <= 0x20 || b >= 0x7F) return {false, invalid(t, " に使えない文字があります")};
  }
  std::string_view shape = nohash(r.shape);
  if (!shape.empty()) {
    auto pats = split(shape, ',');
    if (std::none_of(pats.begin(), pats.end(), [&](std::string_view p) { return shapematch(p, t); })) {
      std::string words;
      for (std::string_view p : pats) words += (words.empty() ? "" : "か") + shapewords(p);
      return {false, invalid(t, " は" + words + "の形ではありません")};
    }
  }
  std::string_view body = t;
  std::string_view suf = nohash(r.suffixes);
  if (!suf.empty()) {
    char last = t.back();
    if (t.size() < 2 || suf.find(last) == std::string_view::npos) {
      if (letter(last)) return {false, invalid(t, " の " + std::string(1, last) + " は " + spaced(suf) + " のどれでもありません")};
      return {false, invalid(t, " の末尾に " + spaced(suf) + " のどれかがありません")};
    }
    body.remove_suffix(1);
  }
  if (r.kinds != 0 && !listed(r, body)) {
    std::string why = invalid(body, " は" + exch_listname(r) + "にありません");
    if (r.guess) why += " (一覧は推定)";
    return {false, why};
  }
  return {};
}

exchverdict contact_check(const contestrules& r, std::string_view rcvd, int64_t minute) {
  periodplace at = period_place(r, minute);
  if (at != periodplace::none && at != periodplace::inside) {
    const char* when = at == periodplace::after ? "の後" : at == periodplace::between ? "の部と部の間" : "の前";
    if (minute < 0) return {false, "期間外: 交信の日時が読めません", true};
    return {false, "期間外: 交信時刻 " + stampwords(minute) + " はコンテスト期間" + when + "です", true};
  }
  return exch_check(r.exch, rcvd);
}

int64_t jst_minutes(int year, int month, int day, int hour, int minute) {
  static constexpr int monthdays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12 || day < 1 || day > monthdays[month - 1] || hour > 23 || minute > 59) return -1;
  if (month == 2 && day == 29 && !(year % 4 == 0 && (year % 100 != 0 || year % 400 == 0))) return -1;
  if (year < 2000 || hour < 0 || minute < 0) return -1;
  return ((civil_days(year, month, day) - days_2000) * 24 + hour) * 60 + minute;
}

jststamp jst_stamp(int64_t minute) {
  civildate d = civil_date(minute / (24 * 60) + days_2000);
  int64_t m = minute % (24 * 60);
  return {d.year, d.month, d.day, static_cast<int>(m / 60), static_cast<int>(m % 60)};
}

int64_t jst_fields(std::string_view yy, std::string_view mo, std::string_view dd, std::string_view hh,
                   std::string_view mi) {
  for (std::string_view f : {yy, mo, dd, hh, mi})
    if (f.size() != 2 || !alldigits(f)) return -1;
  return jst_minutes(2000 + number(yy), number(mo), number(dd), number(hh), number(mi));
}

periodplace period_place(const contestrules& r, int64_t minute) {
  if (r.period.empty()) return periodplace::none;
  if (minute < r.period.front().start) return periodplace::before;
  for (const periodpart& p : r.period)
    if (minute >= p.start && minute < p.end) return periodplace::inside;
  return minute >= r.period.back().end ? periodplace::after : periodplace::between;
}

std::string period_text(const contestrules& r, int64_t minute) {
  periodplace at = period_place(r, minute);
  if (at == periodplace::none) return {};
  if (at == periodplace::after) return "終了";
  for (const periodpart& p : r.period) {
    if (at == periodplace::inside && minute >= p.start && minute < p.end) return "残り " + hoursminutes(p.end - minute);
    if (at != periodplace::inside && minute < p.start) {
      jststamp t = jst_stamp(p.start);
      // A start a day or more ahead by its date, a nearer one by its time.
      if (p.start - minute >= 24 * 60) return "開始 " + two(t.month) + "/" + two(t.day);
      return "開始 " + two(t.hour) + ":" + two(t.minute);
    }
  }
  return {};
}

}  // namespace kob
