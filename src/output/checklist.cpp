// The check lists: every contest contact by band and call with its dupes, or every valid one by
// band and multiplier.
#include "output/checklist.h"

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

}  // namespace

std::string checklist_preface(checkkind kind) {
  using namespace nec;
  const std::string column = "Freq Mode MM/DD HH:MMJ Call   Rcv. Number    Mult\n";
  const std::string number =
      "・Number 欄は、受信した Number の前部 11ﾊﾞｲﾄが記入され\n"
      "  ます。\n";
  if (kind == checkkind::dupe)
    return std::string(13, ' ') + r(tl) + r(hthick, 11) + r(tr) + "\n" + std::string(13, ' ') + r(vthick) +
           "重複交信チェックリスト" + r(vthick) + "\n" + std::string(13, ' ') + r(bl) + r(hthick, 11) +
           r(br) + "\n" +
           "  以下のリストは、コンテストナンバ交換局をバンド毎・\n"
           "呼出符号順にソートし、出力したものです。「重 複」は、\n"
           "同一バンドにおける重複交信です。\n"
           " \n"
           "・ＣＷ／ＦＯＮＥの区別が有るコンテスト\n"
           "  「ＣＷ」以外のモードは、「ＦＯＮＥ」と標示されます。\n"
           "・ＣＷ／ＦＯＮＥの区別が無いコンテスト\n"
           "  全て「ＭＩＸ」と標示されます。\n" +
           number + " \n" + column;
  return std::string(9, ' ') + r(tl) + r(hthick, 12) + r(tr) + "\n" + std::string(9, ' ') + r(vthick) +
         "重複マルチチェックリスト" + r(vthick) + "\n" + std::string(9, ' ') + r(bl) + r(hthick, 12) + r(br) +
         "\n" +
         "  以下のリストは、コンテスト有効交信局をバンド毎・マ\n"
         "ルチ順にソートし、出力したものです。「空白」マルチは、\n"
         "同一バンドにおける重複マルチです。\n" +
         number + " \n" + column;
}

std::string checklist_line(const logrun& run, int i) {
  const dupeentry& e = run.log.work[static_cast<size_t>(i - 1)];
  std::string_view l = run.recs.line(e.recno());
  auto f = [&l](int field, int w) { return padcopy(linefield(l, field), w); };
  return right(bandname(e.band() & ~band_cwflag), 4) + " " +
         std::string(modeclass_name(run.cfg().cwf, e.band())) + " " + f(f_month, 2) + "/" + f(f_day, 2) +
         " " + f(f_hour, 2) + ":" + f(f_minute, 2) + "J " + f(f_call, 6) + " " + f(f_myrst, 3) +
         f(f_rcvdno, 11) + " " + padcopy(multcell(e), 8);
}

void checklist_put(logrun& run, checkkind kind, std::string_view text, const char* message) {
  outstate& st = run.ch.st;
  if (st.dest == outdest::printer && st.prt_lines == 0) {
    ++st.prt_page;
    char head[96];  // 51 blanks, the 15-byte title, the page number of up to 10 digits
    std::snprintf(head, sizeof head, "%51s%s   -p.%d-\n \n", "",
                  kind == checkkind::dupe ? "＜交信ﾁｪｯｸﾘｽﾄ＞" : "＜ﾏﾙﾁ･ﾁｪｯｸﾘｽﾄ＞", st.prt_page);
    out_text(run.ch, head, message);
  }
  out_text(run.ch, text, message);
}

void checklist(logrun& run, checkkind kind) {
  bool dupe = kind == checkkind::dupe;
  const char* write = dupe ? msg_dupelist_write : msg_multlist_write;
  outfile file;
  outfile* before = run.ch.file;
  bool printer = run.ch.st.dest == outdest::printer;
  if (!printer) {
    if (!file.create(run.log.env, dupe ? run.cfg().jac : run.cfg().jam))
      out_stop(run.ch, dupe ? msg_dupelist_open : msg_multlist_open);
    run.ch.file = &file;
  }
  checklist_put(run, kind, checklist_preface(kind), write);
  for (int i = 1; i <= run.log.logcount; ++i) {
    char flag = run.log.work[static_cast<size_t>(i - 1)].flag();
    if (dupe ? flag == dupeflag::none : flag != dupeflag::counts) continue;
    checklist_put(run, kind, checklist_line(run, i), write);
    out_text(run.ch, "\n", write);
  }
  if (printer)
    out_text(run.ch, "\f", write);
  else
    out_close(run.ch);
  run.ch.file = before;
  run.ch.st.prt_page = 0;
  run.ch.st.prt_lines = 0;
}

}  // namespace kob
