// The Cabrillo 3.0 export: the header from the settings, the claimed score from the tally and
// one QSO: line per scoring contact.
#include <cstdio>

#include "cfg/cfgkeys.h"
#include "cfg/logrec.h"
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

// An item that must be calls: in ASCII, or nothing when a character has no ASCII form.
std::string calls(const cfgdata& c, emailitem e) {
  std::string v = ascii_of_text(email_given(c, e));
  return v.find('?') == std::string::npos ? v : std::string();
}

void tag(logrun& run, std::string_view name, std::string_view value) {
  out_text(run.ch, std::string(name) + ": " + std::string(value) + "\n", msg_export_write);
}

std::string noblanks(std::string s) {
  for (char& c : s)
    if (c == ' ') c = '-';
  return s.empty() ? "-" : s;
}

}  // namespace

void cabrillo_write(logrun& run, const exportinfo& info, const khztable& khz) {
  const cfgdata& c = run.cfg();
  exportscore score = export_score(run);
  std::string call = ascii_of_text(trimmed(c.cal));
  std::string op = calls(c, e_op);
  std::string multi = calls(c, e_ml);

  int bands = 0, lastband = 0;
  bool cw = false, phone = false;
  for (int b = 1; b < band_count; ++b)
    if (score.bands[static_cast<size_t>(b)].qsos > 0) ++bands, lastband = b;
  std::vector<exportqso> qsos;
  for (int i = 0; i < run.log.logcount; ++i) {
    const dupeentry& e = run.log.work[static_cast<size_t>(i)];
    if (e.flag() != dupeflag::counts) continue;
    qsos.push_back(export_qso(run.line(i), e.recno(), khz));
    (cabrillo_mode(qsos.back().mode) == "CW" ? cw : phone) = true;
  }
  static constexpr std::string_view bandnames[band_count] = {
      "ALL", "160M", "80M", "80M", "40M", "ALL", "20M", "ALL", "15M", "ALL", "10M",
      "6M",  "2M",   "432", "1.2G", "2.3G", "5.7G"};

  out_text(run.ch, "START-OF-LOG: 3.0\n", msg_export_write);
  tag(run, "CREATED-BY", std::string(info.program) + " " + std::string(info.version));
  tag(run, "CONTEST", trimmed(ascii_of_text(c.cst)));
  tag(run, "CALLSIGN", call);
  // The operator checks these against the contest's categories before sending the log.
  tag(run, "CATEGORY-OPERATOR", multi.empty() ? "SINGLE-OP" : "MULTI-OP");
  tag(run, "CATEGORY-BAND", bands == 1 ? bandnames[lastband] : "ALL");
  tag(run, "CATEGORY-MODE", cw && phone ? "MIXED" : cw ? "CW" : "SSB");
  tag(run, "CATEGORY-POWER", "");
  tag(run, "CLAIMED-SCORE", std::to_string(score.score));
  tag(run, "OPERATORS", !multi.empty() ? multi : !op.empty() ? op : call);
  for (auto [name, item] : {std::pair{"NAME", e_sm}, {"ADDRESS", e_ad}, {"EMAIL", e_em}})
    if (std::string v = email_given(c, item); !v.empty()) tag(run, name, utf8_of(v));

  char line[256];
  for (const exportqso& q : qsos) {
    char date[16] = "0000-00-00", time[8] = "0000";
    if (q.timeok) {
      std::snprintf(date, sizeof date, "%04d-%02d-%02d", q.when.year, q.when.month, q.when.day);
      std::snprintf(time, sizeof time, "%02d%02d", q.when.hour, q.when.minute);
    }
    std::snprintf(line, sizeof line, "QSO: %5s %-2s %s %s %-13s %-3s %-6s %-13s %-3s %s\n",
                  cabrillo_freq(q).c_str(), std::string(cabrillo_mode(q.mode)).c_str(), date, time,
                  call.c_str(), noblanks(q.hisrst).c_str(), noblanks(utf8_of(q.sent)).c_str(),
                  utf8_of(q.call).c_str(), noblanks(q.myrst).c_str(), noblanks(utf8_of(q.rcvd)).c_str());
    out_text(run.ch, line, msg_export_write);
  }
  out_text(run.ch, "END-OF-LOG:\n", msg_export_write);
}

}  // namespace kob
