// The JARL summary sheet of version R2.0 with its log sheet: the same tally and oath as R1.0,
// the tags of R2.0 and one line per scoring contact with the date in JST.
#include <cstdio>

#include "output/emaillog.h"
#include "output/export.h"

namespace kob {
namespace {

constexpr const char* oath =
    "私は、ＪＡＲＬ制定のコンテスト規約および電波法令にしたがい\n運用した結果、ここに提出するサマリーシートおよびログシート等が事\n実と相違ないものであることを、私の名誉において誓います。";

void put(logrun& run, const std::string& text) { out_text(run.ch, text, msg_export_write); }

// "<TAG>value</TAG>" with the placeholder standing for a setting that is not given.
void tagged(logrun& run, std::string_view tag, std::string_view value) {
  put(run, "<" + std::string(tag) + ">" + std::string(value) + "</" + std::string(tag) + ">\n");
}

}  // namespace

void jarlr2_write(logrun& run) {
  const cfgdata& c = run.cfg();
  exportscore score = export_score(run);
  auto item = [&c](emailitem e) { return std::string_view(c.email[e]); };
  put(run, "<SUMMARYSHEET VERSION=R2.0>\n");
  tagged(run, "CONTESTNAME", c.cst + "コンテスト");
  tagged(run, "CATEGORYCODE", item(e_cc));
  tagged(run, "CALLSIGN", email_call(c.cal));
  tagged(run, "OPCALLSIGN", item(e_op));
  for (int b = 1; b < band_count; ++b) {
    const bandscore& s = score.bands[static_cast<size_t>(b)];
    if (s.qsos > 0) put(run, score_line(std::string(bandname(b)) + "MHz", s));
  }
  put(run, score_line("TOTAL", score.total));
  tagged(run, "TOTALSCORE", std::to_string(score.score));
  tagged(run, "ADDRESS", item(e_ad));
  tagged(run, "NAME", item(e_sm));
  tagged(run, "TEL", item(e_te));
  tagged(run, "EMAIL", item(e_em));
  tagged(run, "POWER", item(e_pm));
  tagged(run, "FDCOEFF", item(e_fd));
  tagged(run, "OPPLACE", item(e_pl));
  tagged(run, "POWERSUPPLY", item(e_tk));
  tagged(run, "COMMENTS", item(e_co));
  tagged(run, "MULTIOPLIST", item(e_ml));
  tagged(run, "REGCLUBNUMBER", item(e_tn));
  tagged(run, "OATH", oath);
  tagged(run, "DATE", "申請日付を記載");
  tagged(run, "SIGNATURE", item(e_cy));
  put(run, "</SUMMARYSHEET>\n");
  put(run, "<LOGSHEET TYPE=KOB>\n");
  put(run, "DATE(JST) TIME BAND MODE CALLSIGN SENTNo RCVNo MULT PTS\n");
  for (int i = 0; i < run.log.logcount; ++i) {
    const dupeentry& e = run.log.work[static_cast<size_t>(i)];
    if (e.flag() != dupeflag::counts) continue;
    exportqso q = export_qso(run.line(i), e.recno(), {});
    char date[24] = "0000-00-00 00:00";
    if (q.timeok) {
      stamp j = q.utc ? utc_to_jst(q.logged) : q.logged;
      std::snprintf(date, sizeof date, "%04d-%02d-%02d %02d:%02d", j.year, j.month, j.day, j.hour, j.minute);
    }
    std::string mult = trimmed(multcell(e));
    char pts = pointcell(run, i);
    std::string band = q.band ? std::string(bandname(q.band)) : q.freqtext;
    put(run, std::string(date) + " " + band + " " + q.mode + " " + q.call + " " + q.hisrst + q.sent + " " +
                 q.myrst + q.rcvd + " " + (mult.empty() ? "-" : mult) + " " + (pts == ' ' ? '0' : pts) + "\n");
  }
  put(run, "</LOGSHEET>\n");
}

}  // namespace kob
