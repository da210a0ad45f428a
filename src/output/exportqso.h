// One record of the log as the exports see it: its text fields trimmed, the time in UTC, the
// band's names and its frequency (exact from the rig link's kHz side file, else the band edge).
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "output/logrecords.h"

namespace kob {

// One line of the kHz side file beside the log: "<record> <call> <yymmdd> <hhmm> <kHz>".
struct khzline {
  int recno = 0;
  std::string call, date, time;  // call trimmed; date yymmdd; time hhmm
  int64_t hz = 0;
};
using khztable = std::vector<khzline>;

// The side file's name: the log's with its extension replaced by ".KHZ".
std::string khz_sidefile(const std::string& logpath);
// The side file's lines by record number (in the file's order among lines of one number); a
// missing file is an empty table and lines that cannot be read are skipped (the band edge stands
// for their contacts).
khztable khz_read(const std::string& path);
// The frequency of the side file parsed from "7012.345"; nullopt when it is no such number.
std::optional<int64_t> khz_parse(std::string_view text);

struct stamp {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0;
};
// The stamp moved by hours, across days, months and years.
stamp stamp_shift(const stamp& s, int hours);
// Japan Standard Time to UTC and back.
inline stamp jst_to_utc(const stamp& jst) { return stamp_shift(jst, -9); }
inline stamp utc_to_jst(const stamp& utc) { return stamp_shift(utc, 9); }

// The text fields are views into the record line, which outlives the qso (the run's records).
struct exportqso {
  int recno = 0;
  std::string call;            // with "/" and the portable designator when there is one
  std::string_view basecall;  // the call field alone
  char csd = ' ';
  stamp logged;          // the record's own date and time (its zone below)
  bool utc = false;      // the zone letter is "U"
  bool timeok = false;   // date and time are numbers of a real moment
  stamp when;            // in UTC
  int band = 0;          // band code, 0 for none
  int64_t hz = 0;        // exact or band edge; 0 when neither is known
  bool exact = false;
  std::string_view freqtext, mode, hisrst, myrst, sent, rcvd, code, grid, name, qth, qsl, remarks;
};

// The record line n (from 1) with the side file's frequency when its number, call, date and
// time match a line there.
exportqso export_qso(std::string_view line, int recno, const khztable& khz);

// The lower edge of a band in Hz; 0 for code 0.
int64_t band_edge_hz(int band);
// The ADIF band ("40m"), empty for none.
std::string_view adif_band(int band);
// Hz (not below 0) as MHz with at least three decimals and no trailing zeros beyond them
// ("7.012345", "7.000").
std::string mhz_text(int64_t hz);
// Text without the blanks at either end.
std::string trimmed(std::string_view s);

}  // namespace kob
