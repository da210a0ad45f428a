// The log sheets, drawn with the NEC ruled-line characters, 98 bytes a line.
#include "output/jarlsheet.h"

#include <cstdio>

#include "cfg/logrec.h"
#include "logstore/bandtab.h"
#include "logstore/logline.h"
#include "output/ruled.h"
#include "term/sjtext.h"

namespace kob {
namespace {

std::string r(uint16_t code, int n = 1) {
  std::string s;
  for (int i = 0; i < n; ++i) s += codebytes(code);
  return s;
}
std::string sp(int n) { return std::string(static_cast<size_t>(n), ' '); }

// The compact layout leaves out the marked lines: LIN= 54 and 66 give 65-line sheets.
bool compact(const cfgdata& cfg) { return cfg.lin == 54 || cfg.lin == 66; }

void loose(logrun& run, const char* text) {
  if (!compact(run.cfg())) out_text(run.ch, text, msg_sheet_compact);
}

int bandof(const dupeentry& e) { return e.band() & ~band_cwflag & 0xFF; }

}  // namespace

std::string sheet_heading(const cfgdata& cfg, int band, int sheet, int sheets) {
  char no[24];
  std::snprintf(no, sizeof no, "%3d／%3d", sheet, sheets);
  std::string wide(bandname_wide(band));
  return " ＬＯＧ　ＳＨＥＥＴ                         " + right(cfg.nen, 8) + "  " + right(cfg.cst, 34) +
         " Ｃontest\n \n" + " Ｃall " + padcopy(cfg.cal, 20) + "    Ｂand " +
         (wide.size() < 8 ? sp(8 - static_cast<int>(wide.size())) + wide : wide) +
         " ＭＨz                          Ｓheet Ｎo．" + no + "\n";
}

std::string sheet_head() {
  using namespace nec;
  return r(tl) + r(hthick, 6) + r(ttee2) + r(hthick, 5) + r(ttee2) + r(hthick, 17) + r(ttee2) +
         r(hthick, 4) + r(ttee2) + r(hthick) + r(ttee2) + r(hthick, 5) + r(ttee2) + r(hthick, 3) +
         r(tr) + "\n" +
         r(vthick) + "DateTime UTC" + r(vthin) + sp(10) + r(vthin) + " コンテストナンバー               " +
         r(vthin) + " Multi. " + r(vthin) + "得" + r(vthin) + "  Ｏｐ．  " + r(vthin) + " Rmks " +
         r(vthick) + "\n" +
         r(vthick) + sp(12) + r(vthin) + " 交 信 局 " + r(ltee) + r(hthin, 7) + r(ttee) + r(hthin, 9) +
         r(rtee) + "      　" + r(vthin) + sp(2) + r(vthin) + sp(10) + r(vthin) + sp(6) + r(vthick) +
         "\n" +
         r(vthick) + "月日時分 JST" + r(vthin) + sp(10) + r(vthin) + " 送信         " + r(vthin) +
         " 受信             " + r(vthin) + " マルチ " + r(vthin) + "点" + r(vthin) + " 運用者   " +
         r(vthin) + " 備考 " + r(vthick) + "\n" +
         r(lthick) + r(hthick, 6) + r(cross2) + r(hthick, 5) + r(cross2) + r(hthick, 7) + r(cross2) +
         r(hthick, 9) + r(cross2) + r(hthick, 4) + r(cross2) + r(hthick) + r(cross2) + r(hthick, 5) +
         r(cross2) + r(hthick, 3) + r(rthick) + "\n";
}

std::string sheet_row(const logrun& run, int i) {
  using namespace nec;
  std::string_view l = run.line(i);
  const dupeentry& e = run.log.work[static_cast<size_t>(i)];
  auto f = [&l](int field, int w) { return padcopy(linefield(l, field), w); };
  return r(vthick) + f(f_month, 2) + "/" + f(f_day, 2) + " " + f(f_hour, 2) + ":" + f(f_minute, 2) + "J" +
         r(vthin) + callcell(l) + r(vthin) + f(f_hisrst, 3) + f(f_sentno, 11) + r(vthin) + f(f_myrst, 3) +
         f(f_rcvdno, 15) + r(vthin) + padcopy(multcell(e), 8) + r(vthin) + " " + pointcell(run, i) +
         r(vthin) + opcell(l, run.station(i)) + r(vthin) + sp(6) + r(vthick);
}

std::string sheet_emptyrow() {
  using namespace nec;
  return r(vthick) + sp(12) + r(vthin) + sp(10) + r(vthin) + sp(14) + r(vthin) + sp(18) + r(vthin) +
         sp(8) + r(vthin) + sp(2) + r(vthin) + sp(10) + r(vthin) + sp(6) + r(vthick);
}

std::string sheet_thinrule() {
  using namespace nec;
  return r(lthin) + r(hthin, 6) + r(cross) + r(hthin, 5) + r(cross) + r(hthin, 7) + r(cross) + r(hthin, 9) +
         r(cross) + r(hthin, 4) + r(cross) + r(hthin) + r(cross) + r(hthin, 5) + r(cross) + r(hthin, 3) +
         r(rthin) + "\n";
}

void pagefoot(logrun& run, int qsorows, int mults, int points) {
  using namespace nec;
  out_text(run.ch,
           r(bl) + r(hthick, 6) + r(crossthick) + r(hthick, 5) + r(crossthick) + r(hthick, 7) + r(btee2) +
               r(hthick, 9) + r(crossthick) + r(hthick, 3) + r(ttee2) + r(btee2) + r(hthick) +
               r(crossthick) + r(hthick, 5) + r(btee2) + r(hthick, 3) + r(br) + "\n",
           msg_sheet_row);
  if (!compact(run.cfg()))
    out_text(run.ch,
             sp(14) + r(vthick) + sp(10) + r(vthick) + sp(34) + r(vthick) + sp(6) + r(vthin) + sp(4) +
                 r(vthick) + "\n",
             msg_sheet_compact);
  char rows[16], cells[40];
  std::snprintf(rows, sizeof rows, "     %5d", qsorows);
  const std::string& ken = run.cfg().ken;
  std::string box;
  if (!ken.empty() && ken[0] == 'p') {
    box = sp(6) + r(vthin) + sp(4);
  } else if (run.cfg().ccc == 2) {
    std::snprintf(cells, sizeof cells, " %5d", mults);
    box = cells + r(vthin);
    std::snprintf(cells, sizeof cells, " %3d", points);
    box += cells;
  } else {
    std::snprintf(cells, sizeof cells, " %3d", points);
    box = sp(6) + r(vthin) + cells;
  }
  out_text(run.ch,
           "         小計 " + r(vthick) + rows + r(vthick) + sp(29) + "小計 " + r(vthick) + box + r(vthick) +
               "\n" + sp(14) + r(bl) + r(hthick, 5) + r(br) + sp(34) + r(bl) + r(hthick, 3) + r(btee2) +
               r(hthick, 2) + r(br) + "\n",
           msg_sheet_head);
  if (run.ch.st.dest == outdest::printer)
    out_text(run.ch, "\f", msg_sheet_compact);
  else
    loose(run, "\n");
}

void logpagemake(logrun& run, int b) {
  int count = 0;
  for (int i = 0; i < run.log.logcount; ++i)
    if (bandof(run.log.work[static_cast<size_t>(i)]) == b) ++count;
  if (count == 0) return;
  int sheets = (count + sheet_rows - 1) / sheet_rows;
  run.progress("\x1b[33m" + std::string(bandname_wide(b)) + "\x1b[mHz バンド処理中\n");

  int rows = 0, qsorows = 0, mults = 0, points = 0, sheet = 1;
  auto sheet_end = [&] {
    pagefoot(run, qsorows, mults, points);
    rows = qsorows = mults = points = 0;
    ++sheet;
  };
  for (int i = 0; i < run.log.logcount; ++i) {
    // The automatic page break never splits a sheet: the sheet feeds its own page.
    run.ch.st.prt_lines = 0;
    if (bandof(run.log.work[static_cast<size_t>(i)]) != b) continue;
    if (rows == 0) {
      loose(run, ".\n");
      out_text(run.ch, sheet_heading(run.cfg(), b, sheet, sheets), msg_sheet_head);
      loose(run, " \n");
      out_text(run.ch, sheet_head(), msg_sheet_head);
    }
    ++rows;
    std::string row = sheet_row(run, i);
    // Byte offsets of the cells in a row: the station at 16, the multiplier at 64, points at 75.
    if (row[75] >= '1' && row[75] <= '9') points += row[75] - '0';
    if (row[64] != ' ') ++mults;
    if (row[16] != ' ') ++qsorows;
    out_text(run.ch, row, msg_sheet_row);
    out_text(run.ch, "\n", msg_sheet_row);
    if (rows == sheet_rows)
      sheet_end();
    else if (rows % 10 == 0)
      out_text(run.ch, sheet_thinrule(), msg_sheet_row);
  }
  if (rows == 0) return;
  while (rows < sheet_rows) {
    ++rows;
    out_text(run.ch, sheet_emptyrow() + "\n", msg_sheet_row);
    if (rows % 10 == 0 && rows != sheet_rows) out_text(run.ch, sheet_thinrule(), msg_sheet_row);
  }
  sheet_end();
}

}  // namespace kob
