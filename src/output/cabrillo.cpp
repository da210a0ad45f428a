// The Cabrillo 3.0 export: the full header from KOB.CFG and KOBEMAIL.CFG, the claimed score from
// the tally, a QSO: line per contest contact (dupes too) and an X-QSO: line per contact outside it.
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "cfg/cfgkeys.h"
#include "cfg/logrec.h"
#include "logstore/peers.h"
#include "output/emaillog.h"
#include "output/export.h"

namespace kob {
namespace {

// The mode of a QSO: line.
std::string_view cabrillo_mode(std::string_view mode) {
  struct row {
    std::string_view logged, mode;
  };
  static constexpr row rows[] = {
      {"CW", "CW"},  {"SSB", "PH"}, {"LSB", "PH"}, {"USB", "PH"}, {"AM", "PH"},  {"FM", "FM"},
      {"RTT", "RY"}, {"RTY", "RY"}, {"RY", "RY"},  {"FT8", "DG"}, {"FT4", "DG"}, {"PSK", "DG"},
      {"JT6", "DG"}, {"SST", "DG"},
  };
  for (const row& r : rows)
    if (r.logged == mode) return r.mode;
  return mode.size() >= 2 && mode.substr(0, 2) == "CW" ? "CW" : "PH";
}

// The frequency of a QSO: line: kHz below 30 MHz; from 50 MHz on the exact kHz when the rig
// link gave it, else the band's Cabrillo designator.
std::string cabrillo_freq(const exportqso& q) {
  static constexpr std::string_view vhf[] = {"50", "144", "432", "1.2G", "2.3G", "5.7G"};
  constexpr int first_vhf = 11;  // band code of 50 MHz
  if (q.band >= first_vhf && !q.exact) return std::string(vhf[q.band - first_vhf]);
  if (q.hz <= 0) return "0";
  std::string khz = std::to_string(q.hz / 1000);
  if (q.hz % 1000 != 0) {
    char b[8];
    std::snprintf(b, sizeof b, ".%03d", static_cast<int>(q.hz % 1000));
    std::string frac = b;
    while (frac.back() == '0') frac.pop_back();
    khz += frac;
  }
  return khz;
}

// The calls among the words of an item (Eml= lists operators with names and licences), in ASCII.
std::vector<std::string> calls_in(const cfgdata& c, emailitem e) {
  std::vector<std::string> out;
  std::string v = email_call(email_given(c, e));
  for (size_t i = 0; i < v.size();) {
    size_t j = v.find(' ', i);
    if (j == std::string::npos) j = v.size();
    std::string w = v.substr(i, j - i);
    i = j + 1;
    bool letter = false, digit = false, other = false;
    for (char ch : w) {
      if ((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z')) letter = true;
      else if (ch >= '0' && ch <= '9') digit = true;
      else if (ch != '/') other = true;
    }
    if (letter && digit && !other && w.size() >= 3 && w.size() <= 13) out.push_back(w);
  }
  return out;
}

std::string joined(const std::vector<std::string>& w) {
  std::string out;
  for (const std::string& s : w) out += (out.empty() ? "" : " ") + s;
  return out;
}

void tag(logrun& run, std::string_view name, std::string_view value) {
  out_text(run.ch, std::string(name) + ": " + std::string(value) + "\n", msg_export_write);
}

std::string noblanks(std::string s) {
  for (char& c : s)
    if (c == ' ') c = '-';
  return s.empty() ? "-" : s;
}

// The contests whose Cabrillo name is known, by the name of CST= in ASCII without blanks.
struct contesttoken {
  std::string_view name, token;
};
constexpr contesttoken contest_tokens[] = {{"ALLJA", "JA-ALLJA"}};

// The power category: from the watts of Epm=, else from the power letter that ends the sent
// number of the contest contacts (the JARL's H, M, L and P); empty when neither tells.
std::string_view power_category(const cfgdata& c, const std::vector<exportqso>& qsos) {
  std::string w = email_call(email_given(c, e_pm));
  if (!w.empty() && w[0] >= '0' && w[0] <= '9') {
    double watts = std::atof(w.c_str());
    if (w.find("kW") != std::string::npos || w.find("KW") != std::string::npos) watts *= 1000;
    return watts > 100 ? "HIGH" : watts > 5 ? "LOW" : "QRP";
  }
  for (const exportqso& q : qsos) {
    if (q.csd != 'C' || q.sent.empty()) continue;
    switch (q.sent.back()) {
      case 'H': return "HIGH";
      case 'M':
      case 'L': return "LOW";
      case 'P': return "QRP";
      default: return {};
    }
  }
  return {};
}

// The mode category over the modes of the contest contacts' QSO: lines.
std::string_view mode_category(const std::vector<exportqso>& qsos) {
  std::string_view one;
  for (const exportqso& q : qsos) {
    if (q.csd != 'C') continue;
    std::string_view m = cabrillo_mode(q.mode);
    std::string_view cat = m == "CW" ? "CW" : m == "PH" ? "SSB" : m == "FM" ? "FM" : m == "RY" ? "RTTY" : "DIGI";
    if (one.empty()) one = cat;
    else if (one != cat) return "MIXED";
  }
  return one.empty() ? "MIXED" : one;
}

}  // namespace

void cabrillo_write(logrun& run, const exportinfo& info, const khztable& khz) {
  const cfgdata& c = run.cfg();
  exportscore score = export_score(run);
  std::string call = ascii_of_text(trimmed(c.cal));
  std::vector<std::string> ops = calls_in(c, e_ml);
  std::vector<std::string> op = calls_in(c, e_op);

  int bands = 0, lastband = 0;
  for (int b = 1; b < band_count; ++b)
    if (score.bands[static_cast<size_t>(b)].qsos > 0) ++bands, lastband = b;
  // Every contest contact, dupes and contacts that do not count included: the robots judge them.
  std::vector<exportqso> qsos;
  qsos.reserve(static_cast<size_t>(run.log.logcount));
  for (int i = 0; i < run.log.logcount; ++i) {
    const dupeentry& e = run.log.work[static_cast<size_t>(i)];
    exportqso q = export_qso(run.line(i), e.recno(), khz);
    if (q.csd == 'C' || q.csd == 'S') qsos.push_back(std::move(q));
  }
  static constexpr std::string_view bandnames[band_count] = {
      "ALL", "160M", "80M", "80M", "40M", "ALL", "20M", "ALL", "15M", "ALL", "10M",
      "6M",  "2M",   "432", "1.2G", "2.3G", "5.7G"};

  std::string name = trimmed(ascii_of_text(c.cst));
  std::string squeezed, upper;
  for (char ch : name) {
    char u = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    if (ch != ' ') squeezed += u;
    upper += u;
  }
  std::string_view token;
  for (const contesttoken& t : contest_tokens)
    if (t.name == squeezed) token = t.token;
  bool multi = ops.size() > 1;
  size_t stations = static_cast<size_t>(peer_stations(run.log)) + 1;
  std::string_view power = power_category(c, qsos);

  out_text(run.ch, "START-OF-LOG: 3.0\n", msg_export_write);
  tag(run, "CREATED-BY", std::string(info.program) + " " + std::string(info.version));
  tag(run, "CONTEST", token.empty() ? noblanks(upper) : std::string(token));
  tag(run, "CALLSIGN", call);
  tag(run, "CATEGORY-OPERATOR", multi ? "MULTI-OP" : "SINGLE-OP");
  tag(run, "CATEGORY-ASSISTED", "NON-ASSISTED");
  tag(run, "CATEGORY-BAND", bands == 1 ? bandnames[lastband] : "ALL");
  tag(run, "CATEGORY-MODE", mode_category(qsos));
  if (!power.empty()) tag(run, "CATEGORY-POWER", power);
  tag(run, "CATEGORY-STATION", call.find('/') != std::string::npos ? "PORTABLE" : "FIXED");
  tag(run, "CATEGORY-TRANSMITTER", !multi || stations == 1 ? "ONE" : stations == 2 ? "TWO" : "UNLIMITED");
  tag(run, "CLAIMED-SCORE", std::to_string(score.score));
  tag(run, "OPERATORS", multi ? joined(ops) : !op.empty() ? op[0] : call);
  if (std::string club = email_given(c, e_to); !club.empty()) tag(run, "CLUB", utf8_of(club));
  for (auto [tagname, item] : {std::pair{"NAME", e_sm}, {"ADDRESS", e_ad}, {"EMAIL", e_em}})
    if (std::string v = email_given(c, item); !v.empty()) tag(run, tagname, utf8_of(v));
  // A contest without a Cabrillo name of its own keeps its full name for the robot's reader.
  if (token.empty() && !name.empty()) tag(run, "SOAPBOX", name + " contest");

  char line[256];
  for (const exportqso& q : qsos) {
    char date[16] = "0000-00-00", time[8] = "0000";
    if (q.timeok) {
      std::snprintf(date, sizeof date, "%04d-%02d-%02d", q.when.year, q.when.month, q.when.day);
      std::snprintf(time, sizeof time, "%02d%02d", q.when.hour, q.when.minute);
    }
    // A contact outside the contest goes in for the cross-check, marked as not to be scored.
    std::snprintf(line, sizeof line, "%s %5s %-2s %s %s %-13s %-3s %-6s %-13s %-3s %s\n",
                  q.csd == 'C' ? "QSO:" : "X-QSO:", cabrillo_freq(q).c_str(),
                  std::string(cabrillo_mode(q.mode)).c_str(), date, time, call.c_str(), noblanks(std::string(q.hisrst)).c_str(),
                  noblanks(utf8_of(q.sent)).c_str(), utf8_of(q.call).c_str(), noblanks(std::string(q.myrst)).c_str(),
                  noblanks(utf8_of(q.rcvd)).c_str());
    out_text(run.ch, line, msg_export_write);
  }
  out_text(run.ch, "END-OF-LOG:\n", msg_export_write);
}

}  // namespace kob
