// The exports from F19 and from the command line, with the frame's dialogs or without a screen.
#include "logger/exportwire.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "frame/dialog.h"
#include "frame/version.h"
#include "hamappend/hamappend.h"
#include "hamappend/hamcsv.h"
#include "logger/cfgsetup.h"
#include "logger/headless.h"
#include "logger/startup.h"
#include "output/elogscreen.h"
#include "output/export.h"
#include "output/logmake.h"
#include "output/ownfile.h"
#include "platform/dospath.h"
#include "platform/realdevices.h"
#include "platform/sjis.h"
#include "term/choice.h"
#include "term/windows.h"

namespace kob {
namespace {

constexpr int run_col = 20, run_width = 36;
constexpr int refusal_col = 4, refusal_width = 72;
constexpr const char* check_usage = "使い方: kob --check [電子ログのファイル] [設定ファイル...]";
constexpr const char* usage =
    "使い方: kob --export adif|adx|cabrillo|csv|r2 [-o 出力ファイル] [--rmks2 contest|empty|=文字列] [設定ファイル...]";

exportinfo info_for(hamrm2 mode, std::string text) {
  exportinfo info;
  info.version = kob_version;
  info.csvline = [mode, text](std::string_view line) { return hamcsv_line(line, mode, text); };
  return info;
}

// A log the format cannot hold: what to mend, until a key or a few seconds.
void refusal_show(kobctx& k, const std::string& text) {
  k.m.gr.select(0, -1);
  win_message(k.t, refusal_col, k.cfg.hcp - 2, refusal_width, 3, " ログ作成", text, 10);
  k.m.gr.select(1, -1);
}

}  // namespace

void export_menu(kobctx& k, exportkind kind, std::optional<std::string_view> merged_as) {
  hamrm2 mode = hamrm2::contest;
  std::string text;
  if (kind == exportkind::csv) {
    hamlink l;
    l.dialog_open = [&k](int col, int row, int w, int h, std::string_view title) { dialog_open(k, col, row, w, h, title); };
    l.dialog_close = [&k] { dialog_close(k); };
    if (!hamrm2_ask(k.t, k.cfg, l, "コンテストデータをハムログのCSVにします", "CSVファイル作成実施。", mode, text)) return;
  }
  std::string path = export_name(kind, dos_resolve(k.m.env, k.cfg.hlt));
  if (!replace_asked(k.t, path, {export_form(kind)})) return;
  dialog_open(k, run_col, k.cfg.hcp - 2, run_width, k.cfg.listh + 1, " ログ作成");
  win_print(k.t, "ログ出力処理中\n" + path + "\n");
  std::string refused =
      export_write(kind, k.cfg, k.log, k.t, k.out, k.way, info_for(mode, text), path, merged_as);
  dialog_close(k);
  if (!refused.empty()) return refusal_show(k, refused);
  written_show(k.t, {path}, k.log.logcount);
  if (kind == exportkind::r2) elog_show(k.t, elog_check_file(path, elog_rules(k.cfg)));
}

int export_main(int argc, char** argv) {
  std::optional<exportkind> kind;
  std::string out;
  hamrm2 mode = hamrm2::contest;
  std::string text;
  std::vector<char*> rest{argv[0]};
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    bool more = i + 1 < argc;
    if (a == "--export" && more) {
      kind = export_kind(argv[++i]);
      if (!kind) break;
    } else if (a == "-o" && more) {
      out = argv[++i];
    } else if (a == "--rmks2" && more) {
      std::string_view v = argv[++i];
      if (v == "contest") mode = hamrm2::contest;
      else if (v == "empty") mode = hamrm2::empty;
      else if (!v.empty() && v[0] == '=') {
        mode = hamrm2::text;
        // Typed in the shell's UTF-8; HAMLOG's remarks are Shift-JIS.
        if (!utf8_to_sjis(v.substr(1), text)) {
          to_stderr("--rmks2 の文字列にシフトJISにない文字があります");
          return 1;
        }
      } else {
        kind.reset();
        break;
      }
    } else if (a.size() > 1 && a[0] == '-' && a[1] == '-') {
      kind.reset();
      break;
    } else {
      rest.push_back(argv[i]);
    }
  }
  if (!kind) {
    to_stderr(usage);
    return 1;
  }
  headless h;
  kobctx k(h.m);
  k.progpath = argv[0];
  try {
    logrecords records;
    headless_records(k, rest, export_tallied(*kind), records);
    std::string path = out.empty() ? export_name(*kind, dos_resolve(k.m.env, k.cfg.hlt)) : out;
    // A name the operator gave with -o is theirs to replace; the one the configuration made is not.
    if (out.empty() && foreign_file(path, {export_form(*kind)})) {
      to_stderr(foreign_refusal(path));
      return 1;
    }
    std::string refused =
        export_records(*kind, k.cfg, k.log, std::move(records), k.t, k.out, k.way, info_for(mode, text), path);
    if (!refused.empty()) {
      to_stderr(refused);
      return 1;
    }
    std::fputs((path + "\n").c_str(), stdout);
    return 0;
  } catch (const leaving&) {
    to_stderr(k.way.message.empty() ? "出力を中止しました" : k.way.message);
    return 1;
  }
}

int check_main(int argc, char** argv) {
  std::string file;
  std::vector<char*> rest{argv[0]};
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    if (a == "--check") {
      if (i + 1 < argc && argv[i + 1][0] != '-') file = argv[++i];
    } else if (a.size() > 1 && a[0] == '-') {
      to_stderr(check_usage);
      return 1;
    } else {
      rest.push_back(argv[i]);
    }
  }
  headless h;
  kobctx k(h.m);
  k.progpath = argv[0];
  // A file named on the line is checked even where no station is set up, by the rules alone.
  bool station = true;
  try {
    cfg_setup(k, static_cast<int>(rest.size()), rest.data(), k.pages);
  } catch (const leaving&) {
    if (file.empty()) {
      to_stderr(k.way.message.empty() ? "設定が読めません" : k.way.message);
      return 1;
    }
    station = false;
  }
  if (file.empty()) file = export_name(exportkind::r2, dos_resolve(k.m.env, k.cfg.hlt));
  std::vector<elogfinding> found = elog_check_file(file, station ? elog_rules(k.cfg) : elogrules{});
  for (const elogfinding& f : found) to_stdout(elog_finding_text(f));
  to_stdout(elog_verdict(elog_faults(found)));
  return elog_faults(found) == 0 ? 0 : 1;
}

}  // namespace kob
