// The pack command's window and messages around the log pack.
#include "entry/pack.h"

#include <cstdio>
#include <string>

#include "entry/logarea.h"
#include "entry/netrun.h"
#include "frame/dialog.h"
#include "logstore/logfile.h"
#include "logstore/logpack.h"
#include "term/conout.h"
#include "term/waits.h"
#include "term/windows.h"

namespace kob {
namespace {

constexpr const char* pack_title = " データ･パック";
constexpr int pack_col = 20;
constexpr int pack_width = 40;
constexpr int pack_height = 9;  // the title and eight rows of messages

void say(kobctx& k, const char* fmt, const std::string& a, const std::string& b = {}) {
  char buf[512];
  std::snprintf(buf, sizeof buf, fmt, a.c_str(), b.c_str());
  win_print(k.t, buf);
  k.m.disp.refresh();
}

}  // namespace

void pack(kobctx& k) {
  if (k.log.logcount == 0) return;
  int height = pack_height;
  int row = k.cfg.listtop - 1;
  if (row + height > screen_rows - 1) row = screen_rows - 1 - height;
  if (row < 0) row = 0;
  dialog_open(k, pack_col, row, pack_width, height, pack_title);
  win_print(k.t, "データを\x1b[42mパック\x1b[m中です。\n少々お待ち下さい。\n\n");
  k.m.disp.refresh();
  int before = k.log.logcount;
  packresult r = logpack(k.log, k.cfg);
  switch (r.status) {
    case packresult::noopen: fatal(k.way, "ログがオープン出来ません (pack)");
    case packresult::nowork: fatal(k.way, "テンポラリログがオープン出来ません (pack)");
    case packresult::nowrite: fatal(k.way, "テンポラリファィル書込失敗 (pack)");
    default: break;
  }
  win_print(k.t, std::string(16, '\n'));
  if (r.backup_deleted) say(k, "\x1b[33m%s\x1b[mを削除しました。\n", r.backup);
  if (r.backup_made) say(k, "\x1b[33m%s\x1b[mを\n\x1b[33m%s\x1b[mにリネームしました。\n", k.cfg.hlt, r.backup);
  if (r.status == packresult::norename) {
    say(k, "\x1b[33m%s\x1b[m->\x1b[33m%s\x1b[mのリネームに\x1b[42m失敗\x1b[mしました。処理を終了します。\n", r.work,
        k.cfg.hlt);
    timed_wait(k.m, 5);
    fatal(k.way, "リネーム処理に失敗しました。");
  }
  say(k, "\x1b[33m%s\x1b[mを\n\x1b[33m%s\x1b[mにリネームしました。\n", r.work, k.cfg.hlt);
  timed_wait(k.m, 2);
  if (logstatus s = logreread(k.log, k.cfg); !s.ok()) fatal(k.way, s.error);
  net_note_pack(k, before);
  dialog_close(k);
  tyokuzendsp(k);
  int statusrow = k.cfg.nop - 1;
  putstr_at(k.m, status_count_col, statusrow, "     ", attr_white);
  putstr_at(k.m, status_count_col, statusrow, std::to_string(k.log.logcount + 1), attr_white);
}

}  // namespace kob
