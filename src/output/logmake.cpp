// The F19 command: the choices, then the tally, the check lists and the log, written last.
#include "output/logmake.h"

#include <algorithm>
#include <iterator>

#include "output/checklist.h"
#include "output/elogscreen.h"
#include "output/emaillog.h"
#include "output/jarlsheet.h"
#include "output/logmerge.h"
#include "output/ownfile.h"
#include "output/prt.h"
#include "output/tally.h"
#include "logstore/peers.h"
#include "platform/dospath.h"
#include "term/choice.h"
#include "term/conout.h"
#include "term/waits.h"
#include "term/windows.h"
#include "term/helppages.h"

namespace kob {
namespace {

constexpr const char* form_title = "ログ出力形式を選択して下さい";
constexpr const char* form_choices =
    "  \e[42m1\e[m  全て印刷します。\n  \e[43m2\e[m  ログのみ印刷します。\n  \e[46m3\e[m  ファイル作成します。\n"
    "  \e[47m4\e[m  E-mailﾌｧｲﾙ作成します。\n  \e[45m5\e[m  ログ作成中止します。\n"
    "  \e[46m6\e[m  ADIFﾌｧｲﾙ作成します。\n  \e[46m7\e[m  Cabrilloﾌｧｲﾙ作成します。\n"
    "  \e[46m8\e[m  ﾊﾑﾛｸﾞCSVﾌｧｲﾙ作成します。\n  \e[46m9\e[m  JARL R2.1ﾌｧｲﾙ作成します。\n"
    "  \e[46m0\e[m  ADX(XML)ﾌｧｲﾙ作成します。";
// The exports after the five choices, by choice number from 6.
constexpr exportkind export_choices[] = {exportkind::adif, exportkind::cabrillo, exportkind::csv, exportkind::r2,
                                        exportkind::adx};
constexpr int first_export = 6;
constexpr int form_rows = 11;
// The lowest choice row that leaves the form above the key line (the window opens two rows up).
constexpr int form_lowest_row = 24 - form_rows - 1 + 2 - 1;
constexpr const char* long_title = "長いﾅﾝﾊﾞは用紙の関係で切断されます";
constexpr const char* long_choices = "  \e[42m1\e[m  確認\n  \e[43m2\e[m  出力を中止します。";
constexpr const char* printer_title = "プリンタの準備をして下さい";
constexpr const char* printer_choices =
    "  \e[42m1\e[m  準備完了 (PC-PR Printer)\n  \e[43m2\e[m  準備完了 (ESC/P Printer 簡易印刷)\n"
    "  \e[45m3\e[m  印刷を中止します。";
constexpr const char* ruled_title = "罫線の種類を選択して下さい。";
constexpr const char* ruled_choices =
    "  \e[42m1\e[m  ＮＥＣ罫線 (通常はこちらです)\n  \e[43m2\e[m  ＪＩＳ罫線 (Win95で印刷する場合等)";
constexpr const char* scope_title = "出力するログを選択して下さい";
constexpr const char* run_title = " ログ作成";
constexpr int run_col = 20;
constexpr int run_width = 36;
constexpr int first_band = 1, last_band = 16;

// Choice prompts are dialogs: they go into drawing bank 0.
int ask(term& t, const char* title, const char* text, int width, int rows, int help) {
  t.m.gr.select(0, -1);
  int c = choicebox(t, title, text, width, rows, help);
  t.m.gr.select(1, -1);
  return c;
}

// The question of a multi-operator station: this station's log (1), all stations' merged (2),
// or nothing (-1).
int ask_scope(term& t, const logstore& log) {
  std::string text = "  \e[42m1\e[m  この局のログのみ作成します。\n  \e[43m2\e[m  全局 (" +
                     std::to_string(peer_stations(log) + 1) + "局) の合成ログを作成します。";
  int c = ask(t, scope_title, text.c_str(), 46, 3, helpno::scope);
  return c == 1 || c == 2 ? c : -1;
}

// The scope of a multi-operator station's output: merged_as set for the merged log. False when
// the operator cancelled, or when the merged log would be too large (told on the screen).
bool choose_scope(term& t, const cfgdata& cfg, const logstore& log, const outlink& link,
                  std::optional<std::string_view>& merged_as) {
  int scope = ask_scope(t, log);
  if (scope < 0) return false;
  if (scope == 1) return true;
  if (merge_count(log) > merge_max) {
    t.m.gr.select(0, -1);
    win_message(t, run_col - 8, cfg.hcp - 2, run_width + 22, 2, run_title, msg_merge_size, 5);
    t.m.gr.select(1, -1);
    return false;
  }
  merged_as = link.station;
  return true;
}

// Each file the run will replace that is not one of its outputs, asked about before anything is
// made; false when the operator kept one.
bool replace_agreed(const cfgdata& cfg, const environment& env, term& t, bool lists) {
  if (!replace_asked(t, dos_resolve(env, cfg.jal), jal_forms())) return false;
  if (!lists) return true;
  if (!replace_asked(t, dos_resolve(env, cfg.jac), {outform::dupelist})) return false;
  return cfg.ccc != 2 || replace_asked(t, dos_resolve(env, cfg.jam), {outform::multlist});
}

}  // namespace

int logmake_write(const cfgdata& cfg, logstore& local, term& t, outstate& st, wayout& way, bool lists,
                  std::optional<std::string_view> merged_as) {
  outchannel ch{st, cfg, way};
  // The merged run tallies a work log of its own; the local log's work copy is not used.
  runlog rl(local);
  if (const char* m = runlog_read(rl, cfg, merged_as)) fatal(way, m);
  logstore& log = *rl.log;
  logrun run{ch, log, *rl.recs, t};

  work_fill(log);
  run.progress("ディュープチェック中\n");
  dupe_mark(log);
  if (lists) checklist(run, checkkind::dupe);
  if (cfg.ccc == 2) {
    run.progress("マルチチェック中\n");
    mult_mark(log);
    if (lists) checklist(run, checkkind::mult);
  }
  run.progress("ログ出力処理中\n");
  work_sort(log, workorder::record);
  st.prt_lines = 0;

  outfile file;
  if (st.dest != outdest::printer) {
    if (!file.create(log.env, cfg.jal)) fatal(way, msg_jarl_open);
    ch.file = &file;
  }
  if (st.dest == outdest::email) {
    emaillog(run);
  } else {
    for (int b = first_band; b <= last_band; ++b) logpagemake(run, b);
  }
  if (st.dest == outdest::printer)
    prt_end(st.prt, st.lang, cfg.lfm);
  else
    out_close(ch);
  return log.logcount;
}

void written_show(term& t, const std::vector<std::string>& paths, int records) {
  std::string text = "ログ " + std::to_string(records) + " 件から作成しました。";
  size_t widest = text.size();
  for (const std::string& p : paths) {
    text += "\n" + p;
    widest = std::max(widest, p.size());
  }
  int width = static_cast<int>(std::min<size_t>(widest + 4, screen_cols - 2));
  int height = static_cast<int>(paths.size()) + 2;
  win_message(t, (screen_cols - width) / 2, t.win.choicerow - height, width, height, run_title, text, 60);
}

void logmake(const cfgdata& cfg, logstore& log, term& t, outstate& st, const outlink& link, wayout& way) {
  keyflush(t.m);
  // The nine choices need more rows than the five did: a low choice row moves up to hold them.
  int choicerow = t.win.choicerow;
  t.win.choicerow = std::min(choicerow, form_lowest_row);
  int form = ask(t, form_title, form_choices, 34, form_rows, helpno::output_form);
  t.win.choicerow = choicerow;
  bool exported = form >= first_export && form < first_export + static_cast<int>(std::size(export_choices));
  std::optional<std::string_view> merged_as;
  // The log sheets and the electronic logs are the entry's: one station's or all stations'.
  bool scoped = (form >= 1 && form <= 4) || (exported && export_choices[form - first_export] == exportkind::r2);
  if (scoped && !log.peers.empty() && !choose_scope(t, cfg, log, link, merged_as)) {
    link.fkey_set(0);
    return;
  }
  if (exported) {
    if (link.exports) link.exports(export_choices[form - first_export], merged_as);
    link.fkey_set(0);
    return;
  }
  bool lists = form == 1 || form == 3;
  if (form == 1 || form == 2) {
    st.dest = outdest::printer;
  } else if (form == 3) {
    st.dest = outdest::files;
  } else if (form == 4) {
    st.dest = outdest::email;
    esc_out(t.m, "\x1b[>5h");
    if (t.win.showhelp) t.win.showhelp(helpno::email);
  } else {
    link.fkey_set(0);
    return;
  }
  if (form != 4 && cfg.mln > 11 && ask(t, long_title, long_choices, 52, 3, helpno::longnumbers) != 1) return;
  st.prt_lines = 0;
  st.prt_page = 0;
  st.ruled = ruledkind::nec;
  if (st.dest == outdest::printer) {
    int lang = ask(t, printer_title, printer_choices, 40, 4, helpno::printer);
    if (lang != 1 && lang != 2) return;
    st.lang = lang == 1 ? prtlang::pcpr : prtlang::escp;
    // A printer that cannot be reached is told now, before anything is made for it.
    if (!prt_open(st.prt)) {
      t.m.gr.select(0, -1);
      win_message(t, run_col, cfg.hcp - 2, run_width, 2, run_title, prtdev_failed, 5);
      t.m.gr.select(1, -1);
      return;
    }
    prt_begin(st.prt, st.lang, cfg.lfm);
  } else if (st.dest == outdest::files) {
    st.ruled = ask(t, ruled_title, ruled_choices, 40, 3, helpno::ruled) == 2 ? ruledkind::jis : ruledkind::nec;
  }
  if (st.dest != outdest::printer && !replace_agreed(cfg, log.env, t, lists)) {
    link.fkey_set(0);
    return;
  }

  link.dialog_open(run_col, cfg.hcp - 2, run_width, cfg.listh + 1, run_title);
  int records = logmake_write(cfg, log, t, st, way, lists, merged_as);
  link.dialog_close();
  if (st.dest == outdest::files) {
    std::vector<std::string> made{dos_resolve(log.env, cfg.jal), dos_resolve(log.env, cfg.jac)};
    if (cfg.ccc == 2) made.push_back(dos_resolve(log.env, cfg.jam));
    written_show(t, made, records);
  }
  if (st.dest == outdest::email) elog_show(t, elog_check_file(dos_resolve(log.env, cfg.jal), elog_rules(cfg)));
}

}  // namespace kob
