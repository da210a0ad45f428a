// The append window: each log line not deleted becomes a HAMLOG record; the count shows as it goes.
#include "hamappend/hamappend.h"

#include <cstdio>
#include <vector>

#include "hamappend/hamdb.h"
#include "hamappend/hamreindex.h"
#include "platform/dospath.h"
#include "term/choice.h"
#include "term/conout.h"
#include "term/keyin.h"
#include "term/lineedit.h"
#include "term/waits.h"
#include "term/windows.h"
#include "term/helppages.h"

namespace kob {
namespace {

constexpr int line_max = 255;
constexpr int csd_col = 146;
constexpr uint8_t title_blue = 0x21;

std::string format(const char* fmt, long n) {
  char buf[96];
  std::snprintf(buf, sizeof buf, fmt, n);
  return buf;
}

std::string paths2(const char* fmt, const std::string& a, const std::string& b, int e) {
  std::string out(a.size() + b.size() + 96, '\0');
  out.resize(std::snprintf(out.data(), out.size(), fmt, a.c_str(), b.c_str(), e));
  return out;
}

// Where the files as they were before the append can be had back from.
std::string copies_note(const std::string& dbs, const std::string& dbr) {
  return "追記前のファイルは [" + hamdb_copyname(dbs, false) + "] と [" +
         hamdb_copyname(dbr, true) + "] にあります。\n";
}

}  // namespace

int hamlog_append(term& t, const cfgdata& c, wayout& out, const hamlink& l, hamrm2 mode,
                  std::string_view dbsname, std::string_view dbrname, std::string_view logname,
                  std::string_view text, bool* copies) {
  const environment& env = t.m.env;
  std::string dbs = dos_resolve(env, dbsname), dbr = dos_resolve(env, dbrname);
  std::string shown_dbs(dbsname), shown_dbr(dbrname);
  l.dialog_open(20, c.listtop, 40, 5, " ハムログへの追記");
  win_print(t, "HAMLOG.DBS/DBR をオープンします\n");
  hamdb db;
  if (int e = hamdb_open(db, dbs, dbr)) {
    std::string msg = paths2("[%s] or [%s] open Error (%d)", shown_dbs, shown_dbr, e);
    if (e == hamerr::mismatch)
      msg += "\nレコード数とファイルの大きさが合いません。前回の追記が途中で終わったときは\n" +
             copies_note(shown_dbs, shown_dbr);
    fatal(out, msg);
  }
  win_print(t, "KOB_LOG.TXT をオープンします\n");
  dosfile logf = dos_open(env, logname, dosmode::read);
  if (!logf) fatal(out, "[" + std::string(logname) + "] open Error");
  win_print(t, format("ハムログレコード数(結合前) = %ld\n", static_cast<long>(db.dbs.hdr.count)));

  std::vector<hamconv> convs;
  uint64_t growth_dbr = 0;
  for (std::string line; logf.getline(line, line_max);) {
    if (static_cast<int>(line.size()) > csd_col && line[csd_col] == 'D') continue;
    convs.push_back(hamconv_from_line(line, mode, text));
    growth_dbr += hamtext_record(convs.back()).size();
  }
  // The copies and the records must fit before the first byte is written: a disk filled by the
  // copies would leave the operator with neither.
  hamroom room = hamdb_room(db, convs.size() * uint64_t{hamrec::size} + 1, growth_dbr, l.room);
  if (!convs.empty() && room.lacking > 0)
    fatal(out, paths2("[%s] & [%s] append Error.  (%d)\n", shown_dbs, shown_dbr, hamerr::nospace) +
                   "ディスクの空きが足りません。控えと追記に " + std::to_string(room.needed) + " バイト要り、あと " +
                   std::to_string(room.lacking) + " バイト足りません。\nハムログのファイルは変わっていません。\n");
  for (const hamconv& conv : convs) {
    if (int e = hamdb_append(db, conv)) {
      std::string msg = paths2("[%s] & [%s] append Error.  (%d)\n", shown_dbs, shown_dbr, e);
      // Nothing was written when the copies could not be made; after that the copies hold the
      // files as they were.
      if (e != hamerr::backup) msg += copies_note(shown_dbs, shown_dbr);
      else msg += "控えのファイルを作れません。ハムログのファイルは変わっていません。\n";
      fatal(out, msg);
    }
    win_title(t, format(" ハムログへの追記中 (%ld)", static_cast<long>(db.dbs.hdr.count)), title_blue);
  }
  win_title(t, " ハムログへの追記完了    ", title_blue);
  win_print(t, format("ハムログレコード数(結合後) = %ld", static_cast<long>(db.dbs.hdr.count)));
  bool copied = db.copied;
  if (copies) *copies = copied;
  if (int e = hamdb_close(db, t.m.clk.now())) {
    std::string msg = format("dbsr_close Error.   (%d)\n", e);
    if (copied) msg += copies_note(shown_dbs, shown_dbr);
    fatal(out, msg);
  }
  logf.close();
  beep(t.m, 1);
  timed_wait(t.m, 3);
  l.dialog_close();
  return 0;
}

namespace {

std::string hamrm2_choices(std::string_view first) {
  return "  \e[42m1\e[m  " + std::string(first) +
         "\n"
         "  \e[46m2\e[m  同上(RMKS2欄を空欄にします)\n"
         "  \e[45m3\e[m  同上(RMKS2欄文字を指定します)\n"
         "  \e[43m4\e[m  変換を中止します。";
}

// Choice 1 to 3 of the remarks-2 question taken: the mode, and for 3 the text typed in its window.
bool hamrm2_take(term& t, const cfgdata& c, const hamlink& l, int choice, hamrm2& mode, std::string& text) {
  if (choice < 1 || choice > 3) return false;
  text = " ";
  if (choice == 3) {
    l.dialog_open(14, c.listtop, 54, 2, " ＲＭＫＳ２の文字列を入力して下さい。   ｷｬﾝｾﾙ=ESC");
    editsettings& set = t.editor.line;
    editsettings saved = set;
    set.exitkeys = exitkey::ret | exitkey::esc | exitkey::ctrl_c;
    set.fkeyexits = 0;
    cursor_set(t.m, 14, c.listtop + 1);
    cursor_show(t.m, true);
    int key = lineedit(t, 0, 54, 54, 1, c.ic[0], text);
    cursor_show(t.m, false);
    set = saved;
    l.dialog_close();
    if (key == key::esc || key == key::ctrl_c) return false;
  }
  mode = static_cast<hamrm2>(choice - 1);
  return true;
}

// Dialogs go into drawing bank 0, as the frame's dialog windows do.
int choice_in_bank0(term& t, std::string_view title, std::string_view choices, int rows) {
  t.m.gr.select(0, -1);
  int choice = choicebox(t, title, choices, 48, rows, helpno::hamappend);
  t.m.gr.select(1, -1);
  return choice;
}

constexpr int reindex_choice = 5;
constexpr const char* rebuild_in_hamlog = "ﾊﾑﾛｸﾞを起動し｢QSOﾃﾞｰﾀ用NDX再構築｣を実施して下さい｡";

// CALL.NDX rebuilt; what the operator is told: the result, and what is left for HAMLOG.
std::string reindex_note(term& t, const cfgdata& c) {
  reindexresult r = ham_reindex(t.m.env, c.has, c.han, 0);
  std::string note = r.message;
  if (!r.ok) note += "\n" + std::string(rebuild_in_hamlog);
  if (std::string others = ndx_othersnote(ndx_others(t.m.env, c.han, {c.cdn, c.fhn})); !others.empty())
    note += "\n" + others;
  return note;
}

}  // namespace

bool hamrm2_ask(term& t, const cfgdata& c, const hamlink& l, std::string_view title, std::string_view first,
                hamrm2& mode, std::string& text) {
  int choice = choice_in_bank0(t, title, hamrm2_choices(first), 5);
  return hamrm2_take(t, c, l, choice, mode, text);
}

void hamlog_menu(term& t, const cfgdata& c, const logstore& log, wayout& out, const hamlink& l) {
  if (log.logcount == 0) return;
  hamrm2 mode = hamrm2::contest;
  std::string text;
  std::string choices = hamrm2_choices("ハムログへの変換追記実施。") +
                        "\n  \e[44m5\e[m  ハムログの索引(CALL.NDX)の再構築のみ実施。";
  int choice = choice_in_bank0(t, "コンテストデータをハムログに変換・追記します", choices, 6);
  if (choice == reindex_choice) {
    l.dialog_open(2, c.listtop, 76, 7, " ハムログの索引の再構築");
    win_print(t, "[" + c.han + "] を再構築します\n");
    win_print(t, reindex_note(t, c) + "\n何かキーを押して下さい。");
    beep(t.m, 1);
    getkey(t);
    l.dialog_close();
    return;
  }
  if (!hamrm2_take(t, c, l, choice, mode, text)) return;
  bool copied = false;
  hamlog_append(t, c, out, l, mode, c.has, c.har, c.hlt, text, &copied);
  std::string msg = reindex_note(t, c);
  if (copied) msg += "\n" + copies_note(c.has, c.har);
  out.message = msg;
  leave(out, 0);
}

}  // namespace kob
