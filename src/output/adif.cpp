// The ADIF 3.1 export: every record not deleted, UTF-8, lengths in bytes.
#include <cstdio>

#include "output/export.h"

namespace kob {
namespace {

// The log's mode words as ADIF's modes, with the submode ADIF asks for where the mode is one.
struct moderow {
  std::string_view logged;
  std::string_view mode;
  std::string_view submode;
};
constexpr moderow modes[] = {
    {"CW", "CW", ""},      {"SSB", "SSB", ""},   {"LSB", "SSB", "LSB"}, {"USB", "SSB", "USB"},
    {"AM", "AM", ""},      {"FM", "FM", ""},     {"RTT", "RTTY", ""},   {"RTY", "RTTY", ""},
    {"RY", "RTTY", ""},    {"FT8", "FT8", ""},   {"FT4", "MFSK", "FT4"}, {"PSK", "PSK", "PSK31"},
    {"JT6", "JT65", ""},   {"SST", "SSTV", ""},  {"ATV", "ATV", ""},    {"DV", "DIGITALVOICE", "DSTAR"},
    {"C4F", "DIGITALVOICE", "C4FM"},
};

const moderow* moderow_of(std::string_view logged) {
  for (const moderow& m : modes)
    if (m.logged == logged) return &m;
  return nullptr;
}

void field(std::string& out, std::string_view name, std::string_view value) {
  if (value.empty()) return;
  out += "<";
  out += name;
  out += ":" + std::to_string(value.size()) + ">";
  out += value;
  out += " ";
}

std::string twodigits(int n) {
  char b[8];
  std::snprintf(b, sizeof b, "%02d", n);
  return b;
}

}  // namespace

void adif_write(logrun& run, const exportinfo& info, const khztable& khz) {
  std::string head = std::string(info.program) + " contest log\n";
  field(head, "ADIF_VER", "3.1.4");
  field(head, "PROGRAMID", info.program);
  field(head, "PROGRAMVERSION", info.version);
  head += "<EOH>\n";
  out_text(run.ch, head, msg_export_write);
  std::string rec;
  for (size_t n = 1; n <= run.recs.lines.size(); ++n) {
    exportqso q = export_qso(run.recs.lines[n - 1], static_cast<int>(n), khz);
    if (q.csd == 'D') continue;
    rec.clear();
    field(rec, "CALL", utf8_of(q.call));
    if (q.timeok) {
      field(rec, "QSO_DATE", std::to_string(q.when.year) + twodigits(q.when.month) + twodigits(q.when.day));
      field(rec, "TIME_ON", twodigits(q.when.hour) + twodigits(q.when.minute));
    }
    field(rec, "BAND", adif_band(q.band));
    if (q.hz > 0) field(rec, "FREQ", mhz_text(q.hz));
    if (const moderow* m = moderow_of(q.mode)) {
      field(rec, "MODE", m->mode);
      field(rec, "SUBMODE", m->submode);
    } else {
      field(rec, "MODE", utf8_of(q.mode));
    }
    field(rec, "RST_SENT", utf8_of(q.hisrst));
    field(rec, "RST_RCVD", utf8_of(q.myrst));
    field(rec, "STX_STRING", utf8_of(q.sent));
    field(rec, "SRX_STRING", utf8_of(q.rcvd));
    field(rec, "NAME", utf8_of(q.name));
    field(rec, "QTH", utf8_of(q.qth));
    field(rec, "GRIDSQUARE", utf8_of(q.grid));
    field(rec, "CNTY", utf8_of(q.code));
    // "J" sends the card through the JARL bureau; "N" sends none.
    if (q.qsl == "J") {
      field(rec, "QSL_SENT", "R");
      field(rec, "QSL_SENT_VIA", "B");
    } else if (q.qsl == "N") {
      field(rec, "QSL_SENT", "N");
    }
    field(rec, "COMMENT", utf8_of(q.remarks));
    rec += "<EOR>\n";
    out_text(run.ch, rec, msg_export_write);
  }
}

}  // namespace kob
