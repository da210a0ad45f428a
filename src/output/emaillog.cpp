// The tagged electronic log of version R1.0.
#include "output/emaillog.h"

#include <algorithm>

#include "cfg/logrec.h"
#include "logstore/bandtab.h"
#include "output/export.h"
#include "logstore/logline.h"
#include "output/ruled.h"
#include "platform/sjis.h"
#include "term/sjtext.h"

namespace kob {
namespace {

// A double-byte character with no ASCII form stands as this, for the operator to see and mend.
constexpr char no_ascii = '?';

// The printable ASCII byte whose full-width form the JIS code is; 0 for none.
char ascii_of(uint16_t jis) {
  if (jis == 0x2121) return ' ';
  for (int b = 0x21; b <= 0x7E; ++b)
    if (halfwidth_jis(static_cast<uint8_t>(b)) == jis) return static_cast<char>(b);
  return 0;
}

void put(logrun& run, const std::string& text, const char* message) { out_text(run.ch, text, message); }

}  // namespace

std::string email_call(std::string_view cal) {
  std::string out;
  for (size_t i = 0; i < cal.size(); ++i) {
    auto b = static_cast<uint8_t>(cal[i]);
    if (sj_islead(b) && i + 1 < cal.size() && sj_istrail(static_cast<uint8_t>(cal[i + 1]))) {
      char a = ascii_of(sjis_to_jis(b, static_cast<uint8_t>(cal[i + 1])));
      out += a ? a : no_ascii;
      ++i;
    } else {
      out += cal[i];
    }
  }
  return out;
}

void tagline(logrun& run, std::string_view format, std::optional<std::string_view> value) {
  std::string text(format);
  if (value) {
    if (value->empty()) return;
    size_t at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, *value);
  }
  put(run, text, msg_email_tag);
}

std::string email_line(const logrun& run, int i) {
  std::string_view l = run.line(i);
  const dupeentry& e = run.log.work[static_cast<size_t>(i)];
  auto f = [&l](int field, int w) { return padcopy(linefield(l, field), w); };
  return f(f_month, 2) + "," + f(f_day, 2) + "," + f(f_hour, 2) + ":" + f(f_minute, 2) + "J," +
         callcell(l) + "," + f(f_hisrst, 3) + f(f_sentno, 26) + "," + f(f_myrst, 3) + f(f_rcvdno, 26) +
         "," + padcopy(multcell(e), 8) + "," + padcopy(bandname(e.band() & ~band_cwflag), 7) + "," +
         f(f_mode, 3) + "," + pointcell(run, i) + "," + opcell(l, run.station(i)) + "\n";
}

void emaillog(logrun& run) {
  const cfgdata& c = run.cfg();
  auto item = [&c](emailitem e) { return std::optional<std::string_view>(c.email[e]); };
  run.progress("　サマリーシート出力中\n");
  std::string call = email_call(c.cal);
  tagline(run, "<SUMMARYSHEET VERSION=R1.0>\n", std::nullopt);
  tagline(run, "<CONTESTNAME>%sコンテスト</CONTESTNAME>\n", c.cst);
  // The category code and the date are filled in where they are known, as in R2.1.
  std::string code = email_given(c, e_cc);
  if (code.empty())
    tagline(run, "<CATEGORYCODE>参加部門種目コードナンバー</CATEGORYCODE>\n", std::nullopt);
  else
    tagline(run, "<CATEGORYCODE>%s</CATEGORYCODE>\n", code);
  std::string catname;
  for (const category& k : c.rules.categories)
    if (!code.empty() && k.code == code) catname = k.name;
  if (catname.empty())
    tagline(run, "<CATEGORYNAME>参加部門種目名称</CATEGORYNAME>\n", std::nullopt);
  else
    tagline(run, "<CATEGORYNAME>%s</CATEGORYNAME>\n", catname);
  tagline(run, "<CALLSIGN>%s</CALLSIGN>\n", call);
  tagline(run, "<OPCALLSIGN>%s</OPCALLSIGN>\n", item(e_op));

  run.progress("　バンド毎の得点集計中\n");
  // The log sheet holds the scoring contacts only, blanks taken out.
  std::vector<std::string> lines;
  lines.reserve(run.log.logcount);
  for (int i = 0; i < run.log.logcount; ++i) {
    if (entry_points(run, i) == 0) continue;
    std::string line = email_line(run, i);
    line.erase(std::remove(line.begin(), line.end(), ' '), line.end());
    lines.push_back(std::move(line));
  }
  exportscore score = export_score(run);
  for (int b = 1; b < band_count; ++b) {
    const bandscore& s = score.bands[static_cast<size_t>(b)];
    if (s.qsos > 0) put(run, score_line(std::string(bandname(b)) + "MHz", s), msg_email_pts);
  }
  put(run, score_line("TOTAL", score.total), msg_email_total);
  tagline(run, "<FDCOEFF>フィールドデーは局種計数(TOTALSCOREを再計算の事)。その他コンテストは空欄</FDCOEFF>\n",
          std::nullopt);
  put(run, "<TOTALSCORE>" + std::to_string(score.score) + "</TOTALSCORE>\n", msg_email_total);
  tagline(run, "<ADDRESS>%s</ADDRESS>\n", item(e_ad));
  tagline(run, "<TEL>%s</TEL>\n", item(e_te));
  tagline(run, "<NAME>%s</NAME>\n", item(e_sm));
  tagline(run, "<EMAIL>%s</EMAIL>\n", item(e_em));
  tagline(run, "<LICENSECLASS>%s</LICENSECLASS>\n", item(e_cl));
  tagline(run, "<POWER>%s</POWER>\n", item(e_pm));
  tagline(run, "<POWERTYPE>%s</POWERTYPE>\n", item(e_tk));
  tagline(run, "<COMMENTS>意見</COMMENTS>\n", std::nullopt);
  tagline(run, "<MULTIOPLIST>%s</MULTIOPLIST>\n", item(e_ml));
  tagline(run, "<REGCLUBNUMBER>%s</REGCLUBNUMBER>\n", item(e_tn));
  tagline(run, "<REGCLUBNAME>%s</REGCLUBNAME>\n", item(e_to));
  tagline(run,
          "<OATH>私は、ＪＡＲＬ制定のコンテスト規約および電波法令にしたがい\n運用した結果、ここに提出するサマリーシートおよびログシート等が事\n実と相違ないものであることを、私の名誉において誓います。</OATH>\n",
          std::nullopt);
  tagline(run, "<DATE>%s</DATE>\n", jarl_date(run.t.m.clk.now()));
  tagline(run, "<SIGNATURE>%s</SIGNATURE>\n", item(e_cy));
  tagline(run, "</SUMMARYSHEET>\n", std::nullopt);
  tagline(run, "<LOGSHEET TYPE=KOB>\n", std::nullopt);
  run.progress("　ログシート出力中\n");
  for (const std::string& line : lines) put(run, line, msg_email);
  put(run, "</LOGSHEET>\n", msg_email);
}

}  // namespace kob
