// One export run: the log read once, the tally, the score, and the file written last.
#include "output/export.h"

#include "cfg/cfgkeys.h"
#include "cfg/logrec.h"
#include "output/emaillog.h"
#include "logstore/logline.h"
#include "output/logmerge.h"
#include "output/outfile.h"
#include "output/tally.h"
#include "platform/dospath.h"
#include "platform/sjis.h"

namespace kob {
namespace {

struct kindrow {
  std::string_view word;
  exportkind kind;
  std::string_view ext;
  bool tallied;  // the writer reads the tally (the score, the dupe marks)
};
constexpr kindrow kinds[] = {
    {"adif", exportkind::adif, ".ADI", false},
    {"cabrillo", exportkind::cabrillo, ".CBR", true},
    {"csv", exportkind::csv, ".CSV", false},
    {"r2", exportkind::r2, ".R2", true},
    {"adx", exportkind::adx, ".ADX", false},
};

const kindrow& row_of(exportkind kind) {
  for (const kindrow& r : kinds)
    if (r.kind == kind) return r;
  return kinds[0];
}

std::string export_run(exportkind kind, const cfgdata& cfg, runlog& rl, term& t, outchannel& ch,
                       const exportinfo& info, const std::string& path) {
  logstore& log = *rl.log;
  logrun run{ch, log, *rl.recs, t};
  if (row_of(kind).tallied) {
    work_fill(log);
    dupe_mark(log);
    if (cfg.ccc == 2) mult_mark(log);
    work_sort(log, workorder::record);
  }

  khztable khz = khz_read(khz_sidefile(dos_resolve(log.env, cfg.hlt)));
  outfile file;
  if (!file.create(log.env, path)) fatal(ch.way, std::string(msg_export_open) + ": " + path);
  ch.file = &file;
  ch.names_file = true;
  std::string refused;
  switch (kind) {
    case exportkind::adif: adif_write(run, info, khz); break;
    case exportkind::cabrillo: cabrillo_write(run, info, khz); break;
    case exportkind::csv: csv_write(run, info); break;
    case exportkind::r2: refused = jarlr2_write(run); break;
    case exportkind::adx: adx_write(run, info, khz); break;
  }
  if (!refused.empty()) return refused;  // the work file goes with file
  out_close(ch);
  return {};
}

}  // namespace

int entry_points(const logrun& run, int i) {
  char c = pointcell(run, i);
  return c >= '1' && c <= '9' ? c - '0' : 0;
}

std::optional<exportkind> export_kind(std::string_view word) {
  for (const kindrow& r : kinds)
    if (r.word == word) return r.kind;
  return std::nullopt;
}

bool export_tallied(exportkind kind) { return row_of(kind).tallied; }

std::string export_name(exportkind kind, const std::string& logpath) {
  std::string side = khz_sidefile(logpath);  // the log's name with ".KHZ"
  side.resize(side.size() - 4);
  return side + std::string(row_of(kind).ext);
}

exportscore export_score(const logrun& run) {
  exportscore s;
  for (int i = 0; i < run.log.logcount; ++i) {
    int p = entry_points(run, i);
    if (p == 0) continue;
    const dupeentry& e = run.log.work[static_cast<size_t>(i)];
    int b = e.band() & ~band_cwflag;
    if (b < 0 || b >= band_count) b = 0;
    bandscore& bs = s.bands[static_cast<size_t>(b)];
    bs.qsos += 1;
    bs.points += p;
    if (multcell(e)[0] != ' ') bs.mults += 1;
  }
  for (int b = 1; b < band_count; ++b) {
    s.total.qsos += s.bands[static_cast<size_t>(b)].qsos;
    s.total.points += s.bands[static_cast<size_t>(b)].points;
    s.total.mults += s.bands[static_cast<size_t>(b)].mults;
  }
  s.score = static_cast<int64_t>(s.total.points) * s.total.mults;
  return s;
}

std::string score_line(std::string_view band, const bandscore& s) {
  return "<SCORE BAND=" + std::string(band) + ">" + std::to_string(s.qsos) + "," + std::to_string(s.points) +
         "," + std::to_string(s.mults) + "</SCORE>\n";
}

std::string utf8_of(std::string_view sjis) { return sjis_to_utf8(sjis); }

std::string ascii_of_text(std::string_view sjis) { return utf8_of(email_call(sjis)); }

std::optional<std::string> ascii_only(std::string_view sjis) {
  std::string out;
  out.reserve(sjis.size());
  for (size_t i = 0; i < sjis.size(); ++i) {
    auto b = static_cast<uint8_t>(sjis[i]);
    if (b >= 0x20 && b < 0x7F) {
      out += sjis[i];
      continue;
    }
    if (!sj_islead(b) || i + 1 >= sjis.size()) return std::nullopt;
    std::string one = email_call(sjis.substr(i, 2));
    if (one.size() != 1 || one[0] == '?') return std::nullopt;
    out += one;
    ++i;
  }
  return out;
}

std::string refusal(int recno, std::string_view field, std::string_view sjis) {
  return "記録 " + std::to_string(recno) + " の" + std::string(field) + " \"" + std::string(sjis) +
         "\" に半角英数字にできない文字があります。\n訂正モードで直して下さい";
}

std::string jarl_date(const calendar& now) {
  return std::to_string(now.year) + "年" + std::to_string(now.month) + "月" + std::to_string(now.day) + "日";
}

std::string email_given(const cfgdata& c, emailitem e) {
  static constexpr std::string_view keys[cfg_emailitems] = {"Eop=", "Ead=", "Ete=", "Esm=", "Eem=", "Ecl=",
                                                            "Epm=", "Etk=", "Eml=", "Etn=", "Eto=", "Ecy=",
                                                            "Ecc=", "Epl=", "Efd=", "Eco=", "Eld=", "Eag="};
  std::string v = trimmed(c.email[e]);
  const cfgkey* k = cfg_findkey(keys[e]);
  if (k && k->text && v == k->text) return {};
  return v;
}

std::string export_write(exportkind kind, const cfgdata& cfg, logstore& local, term& t, outstate& st, wayout& way,
                         const exportinfo& info, const std::string& path,
                         std::optional<std::string_view> merged_as) {
  outchannel ch{st, cfg, way};
  runlog rl(local);
  if (const char* m = runlog_read(rl, cfg, merged_as)) fatal(way, m);
  return export_run(kind, cfg, rl, t, ch, info, path);
}

std::string export_records(exportkind kind, const cfgdata& cfg, logstore& log, logrecords&& recs, term& t,
                           outstate& st, wayout& way, const exportinfo& info, const std::string& path) {
  // F19 reads the records itself and finds no log there; so does this run.
  if (!recs.found) fatal(way, msg_nget_open);
  outchannel ch{st, cfg, way};
  runlog rl(log, std::move(recs));
  return export_run(kind, cfg, rl, t, ch, info, path);
}

void csv_write(logrun& run, const exportinfo& info) {
  for (std::string_view line : run.recs.lines)
    if (linefield(line, f_csd)[0] != 'D') out_text(run.ch, info.csvline(line), msg_export_write);
}

}  // namespace kob
