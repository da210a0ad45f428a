// The exports of the log for today's programs: ADIF (.ADI and ADX), Cabrillo, the CSV of today's HAMLOG and
// the JARL summary sheet R2.1, from F19 or from the command line.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "cfg/cfgdata.h"
#include "logstore/bandtab.h"
#include "logstore/logstore.h"
#include "output/exportkind.h"
#include "output/exportqso.h"
#include "output/logrun.h"
#include "output/outstate.h"
#include "term/term.h"
#include "term/wayout.h"

namespace kob {

inline constexpr const char* msg_export_open = "出力ファイルが作成できません";
inline constexpr const char* msg_export_write = "出力ファイルの書込みに失敗しました";

struct exportinfo {
  std::string_view program = "KOB";
  std::string_view version;
  // The CSV line of a record line (its newline included); the HAMLOG conversion lends it.
  std::function<std::string(std::string_view line)> csvline;
};

// "adif", "cabrillo", "csv", "r2", "adx".
std::optional<exportkind> export_kind(std::string_view word);
// Whether the form's writer reads the tally (the score, the dupe marks): only then does the run
// need the dupetable.
bool export_tallied(exportkind kind);
// The export's file beside the log: the log's name with the export's extension.
std::string export_name(exportkind kind, const std::string& logpath);

struct exportscore {
  std::array<bandscore, band_count> bands{};
  bandscore total;
  int64_t score = 0;
};
// The points work entry i (from 0) scores; 0 when it does not score.
int entry_points(const logrun& run, int i);
// The score of the tallied log, counted as the electronic log counts it.
exportscore export_score(const logrun& run);
// The summary sheet's line of one band's score ("7MHz", "TOTAL"):
// "<SCORE BAND=7MHz>qsos,points,mults</SCORE>" and a newline.
std::string score_line(std::string_view band, const bandscore& s);

// The tally, then the whole export into the file of host path. Empty when written; else the
// message why the log cannot be written in that form (a contact the format cannot hold), and
// no file is made. A failure to write stops the run through the way out with its message, the
// file of an earlier run kept.
// With merged_as (this station's name) the export is of the merged log of every station.
std::string export_write(exportkind kind, const cfgdata& cfg, logstore& log, term& t, outstate& st, wayout& way,
                         const exportinfo& info, const std::string& path,
                         std::optional<std::string_view> merged_as = std::nullopt);
// The same over the log's records read already (the command line's one read of the log); the
// dupetable of log is loaded where the form is tallied. Records of a log that was not there stop
// the run as F19's own read of them does.
std::string export_records(exportkind kind, const cfgdata& cfg, logstore& log, logrecords&& recs, term& t,
                           outstate& st, wayout& way, const exportinfo& info, const std::string& path);

// The writers over a tallied run, with the side file's frequencies; the R2.1 writer gives the
// refusal of export_write, writing nothing then.
void adif_write(logrun& run, const exportinfo& info, const khztable& khz);
void adx_write(logrun& run, const exportinfo& info, const khztable& khz);
void cabrillo_write(logrun& run, const exportinfo& info, const khztable& khz);
std::string jarlr2_write(logrun& run);
void csv_write(logrun& run, const exportinfo& info);

// The pieces the writers share.
// Shift-JIS text as UTF-8.
std::string utf8_of(std::string_view sjis);
// The settings' text in ASCII where it has ASCII forms (full-width letters and digits).
std::string ascii_of_text(std::string_view sjis);
// Shift-JIS text in printable ASCII, full-width forms of ASCII characters converted; nullopt
// when a character has no such form (kanji, kana, a control byte).
std::optional<std::string> ascii_only(std::string_view sjis);
// The refusal of a contact's field that the format cannot hold, naming the record.
std::string refusal(int recno, std::string_view field, std::string_view sjis);
// The date of writing as the JARL's sample sheet writes it: "2027年1月2日".
std::string jarl_date(const calendar& now);
// An electronic-log item the operator has set: neither empty nor its setting's placeholder.
std::string email_given(const cfgdata& c, emailitem e);

}  // namespace kob
