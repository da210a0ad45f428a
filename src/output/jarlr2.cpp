// The JARL summary sheet of version R2.1 with its log sheet: the tally and oath of R1.0, the
// tags of R2.1, and one line of nine blank-separated fields per contest contact with the date in
// JST, dupes in with no multiplier and 0 points, the transmitter's number after them in the
// merged log of a multi-operator entry.
#include <algorithm>
#include <cstdio>

#include "output/emaillog.h"
#include "output/export.h"

namespace kob {
namespace {

constexpr const char* oath =
    "私は、ＪＡＲＬ制定のコンテスト規約および電波法令にしたがい\n運用した結果、ここに提出するサマリーシートおよびログシート等が事\n実と相違ないものであることを、私の名誉において誓います。";
constexpr const char* sheet_head = "DATE(JST) TIME BAND MODE CALLSIGN SENTNo RCVNo MULT PTS";

// The summary's tags after the score, in the order of the JARL's sheet. A required tag keeps
// the placeholder of its setting for the operator to fill in (the check names it); an optional
// one is left out until it is set.
struct itemtag {
  std::string_view tag;
  emailitem item;
  bool required;
};
constexpr itemtag after_score[] = {
    {"FDCOEFF", e_fd, false},     {"ADDRESS", e_ad, true},     {"NAME", e_sm, true},
    {"TEL", e_te, false},         {"EMAIL", e_em, true},       {"LICENSEDATE", e_ld, false},
    {"AGE", e_ag, false},         {"POWER", e_pm, true},       {"OPPLACE", e_pl, false},
    {"COMMENTS", e_co, false},    {"MULTIOPLIST", e_ml, false}, {"REGCLUBNUMBER", e_tn, false},
};

std::string tagged(std::string_view tag, std::string_view value) {
  return "<" + std::string(tag) + ">" + std::string(value) + "</" + std::string(tag) + ">\n";
}

std::string item_line(const cfgdata& c, const itemtag& t) {
  std::string set = email_given(c, t.item);
  if (!set.empty()) return tagged(t.tag, set);
  return t.required ? tagged(t.tag, c.email[t.item]) : std::string();
}

// The log sheet's band: MHz as the JARL names its bands (the 3.8 MHz segment is part of its
// 3.5 MHz band); a contact on no band keeps the frequency as typed, which the check names.
std::string sheet_band(const exportqso& q) {
  constexpr int band_38 = 3;
  if (q.band == band_38) return std::string(bandname(2));
  return std::string(q.band ? bandname(q.band) : q.freqtext);
}

// The fields after the band, each one word: the blanks inside a multi-word number go.
struct sheetfield {
  const char* name;  // as the refusal names it
  std::string_view (*text)(const exportqso&);
};
constexpr sheetfield sheetfields[] = {
    {"モード", [](const exportqso& q) -> std::string_view { return q.mode; }},
    {"相手局", [](const exportqso& q) -> std::string_view { return q.call; }},
    {"送信RST", [](const exportqso& q) -> std::string_view { return q.hisrst; }},
    {"送信ナンバー", [](const exportqso& q) -> std::string_view { return q.sent; }},
    {"受信RST", [](const exportqso& q) -> std::string_view { return q.myrst; }},
    {"受信ナンバー", [](const exportqso& q) -> std::string_view { return q.rcvd; }},
};

std::string without_blanks(std::string s) {
  s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
  return s;
}

// The transmitter number of each station of a merged log: its place among the stations' names.
std::vector<std::string> station_names(const logrun& run) {
  std::vector<std::string> names;
  for (int i = 0; i < run.log.logcount; ++i) {
    std::string s(run.station(i));
    if (!s.empty() && std::find(names.begin(), names.end(), s) == names.end()) names.push_back(s);
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

std::string jarlr2_write(logrun& run) {
  const cfgdata& c = run.cfg();
  // The sheet first: a contact that cannot be written in ASCII refuses the whole file.
  std::vector<std::string> names = station_names(run);
  std::string sheet;
  sheet.reserve(static_cast<size_t>(run.log.logcount) * 64);
  for (int i = 0; i < run.log.logcount; ++i) {
    const dupeentry& e = run.log.work[static_cast<size_t>(i)];
    exportqso q = export_qso(run.line(i), e.recno(), {});
    // Every contest contact goes in, as the JARL cross-checks them all; "S" and "D" stay out.
    if (q.csd != 'C') continue;
    char date[24] = "0000-00-00 00:00";
    if (q.timeok) {
      stamp j = q.utc ? utc_to_jst(q.logged) : q.logged;
      std::snprintf(date, sizeof date, "%04d-%02d-%02d %02d:%02d", j.year, j.month, j.day, j.hour, j.minute);
    }
    std::string line = std::string(date) + " " + sheet_band(q);
    for (const sheetfield& f : sheetfields) {
      std::optional<std::string> a = ascii_only(f.text(q));
      if (!a) return refusal(e.recno(), f.name, f.text(q));
      line += " " + without_blanks(*a);
    }
    // A multiplier stands on a contact that scores, as the summary's tally counts it.
    int pts = e.flag() == dupeflag::counts ? entry_points(run, i) : 0;
    std::optional<std::string> mult = ascii_only(pts > 0 ? trimmed(multcell(e)) : std::string());
    if (!mult) return refusal(e.recno(), "マルチ", trimmed(multcell(e)));
    line += " " + (mult->empty() ? std::string("-") : *mult) + " " + std::to_string(pts);
    if (!names.empty()) {
      auto at = std::find(names.begin(), names.end(), run.station(i));
      line += " " + std::to_string(at - names.begin());
    }
    sheet += line + "\n";
  }

  exportscore score = export_score(run);
  std::string s = "<SUMMARYSHEET VERSION=R2.1>\n";
  s += tagged("CONTESTNAME", c.cst + "コンテスト");
  std::string code = email_given(c, e_cc);
  s += tagged("CATEGORYCODE", code.empty() ? c.email[e_cc] : code);
  s += tagged("CALLSIGN", email_call(c.cal));
  if (std::string op = email_given(c, e_op); !op.empty()) s += tagged("OPCALLSIGN", op);
  for (int b = 1; b < band_count; ++b) {
    const bandscore& bs = score.bands[static_cast<size_t>(b)];
    if (bs.qsos > 0) s += score_line(std::string(bandname(b)) + "MHz", bs);
  }
  s += score_line("TOTAL", score.total);
  s += tagged("TOTALSCORE", std::to_string(score.score));
  for (const itemtag& t : after_score) s += item_line(c, t);
  s += tagged("OATH", oath);
  s += tagged("DATE", jarl_date(run.t.m.clk.now()));
  s += item_line(c, {"SIGNATURE", e_cy, true});
  s += "</SUMMARYSHEET>\n<LOGSHEET TYPE=KOB>\n";
  s += std::string(sheet_head) + "\n";
  out_text(run.ch, s, msg_export_write);
  out_text(run.ch, sheet, msg_export_write);
  out_text(run.ch, "</LOGSHEET>\n", msg_export_write);
  return {};
}

}  // namespace kob
