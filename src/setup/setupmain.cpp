// The main sequence of kobsetup, the files named on its command line, and the list of "/H".
#include "setup/setupmain.h"

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>

#include "platform/dospath.h"
#include "setup/setupgroups.h"
#include "setup/setupui.h"
#include "term/conout.h"
#include "term/helpstream.h"
#include "term/keyin.h"
#include "term/sjtext.h"
#include "term/term.h"
#include "term/waits.h"

namespace kob {
namespace {

bool plainfile(const environment& env, const std::string& dosname) {
  struct stat st;
  return ::stat(dos_resolve(env, dosname).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Ends the run after a notice whose text also goes to the shell.
[[noreturn]] void stop(setupstate& s, const std::string& notice, int status) {
  setup_notice(s, notice, attr_cyan, attr_white, notice_frames);
  cls(s.t.m);
  s.way.message = notice;
  leave(s.way, status);
}

void title_line(setupstate& s) {
  std::string title = std::string("KOBSETUP Ver.") + setup_version + "  " + s.builddate;
  putstr_at(s.t.m, screen_cols - static_cast<int>(title.size()) - 1, 0, title, attr_cyan);
}

// A notice of several lines in a frame, then a key: ESC ends the run, the key comes back.
int page_notice(setupstate& s, const std::vector<std::string>& lines) {
  cls(s.t.m);
  title_line(s);
  int width = 0;
  for (const auto& l : lines) width = std::max(width, static_cast<int>(l.size()));
  int left = std::max((screen_cols - width - 4) / 2, 0);
  int top = std::max((screen_rows - static_cast<int>(lines.size()) - 2) / 2, 1);
  draw_frame(s.t.m, left, top, std::min(left + width + 3, 79), top + static_cast<int>(lines.size()) + 1, attr_cyan);
  for (size_t i = 0; i < lines.size(); ++i)
    putstr_at(s.t.m, left + 2, top + 1 + static_cast<int>(i), lines[i], attr_white);
  cursor_show(s.t.m, false);
  int k = getkey(s.t);
  if (k == key::esc || k == key::ctrl_c) {
    cls(s.t.m);
    leave(s.way, 0);
  }
  cls(s.t.m);
  title_line(s);
  cursor_set(s.t.m, 0, 2);
  return k;
}

void notices(setupstate& s) {
  int k = page_notice(s, {
      "● JAALL.EMS は KOB では利用できなくなりました (設定しても無効です)。",
      "● 登録コンテストのデータは 2003/01 現在のもので、その後更新していません。",
      "● 登録外のコンテストの変換テーブルは KOBSETUP では作れません。",
      "   [CONV-TBL] を含む設定ファイルをコマンドラインで指定するか、KOB.CFG を",
      "   直接編集して下さい。登録変換テーブルは /H オプションで一覧できます。",
      "● 前回の設定はファイル名をコマンドラインで指定すると利用できます。",
      "     例: kobsetup OLD.CFG     kobsetup KOB1.CFG KOB2.CFG",
      "● 特殊な設定は KOB.CFG を編集して行って下さい。",
      "● /F オプションでより多くの項目を設定できます。",
      "",
      "          スペースキーを押して下さい   (ESC: 中止)"});
  if (k == '/') s.quiet = true;
  if (s.quiet) return;
  page_notice(s, {
      "● KOBSETUP と KOB は同じディレクトリに置いて下さい。",
      "● コマンドラインで指定した設定ファイルの内容がデフォルトになります。",
      "● KOB の各ファイルは KOBSETUP のディレクトリに作られます。",
      "● ハムログのファイルはプログラムのドライブの \\HAMLOG を探し、",
      "   見つかれば自動で設定します。",
      "",
      "          スペースキーを押して下さい   (ESC: 中止)"});
  page_notice(s, {
      "       ＫＯＢ．ＣＦＧの設定を行います       ",
      "",
      "● ハムログのディレクトリを控えておいて下さい。",
      "● コンテストの規約と KOB の説明書を手元に用意して下さい。",
      "",
      "     スペースキー: 続ける       ESC: 中止"});
  // The logger stands beside kobsetup, or in the station directory that KOB_DIR names.
  std::string kob = s.progdir + "kob";
  if (!plainfile(s.t.m.env, kob)) kob = dos_fromhost(s.t.m.env, dos_exedir(s.progpath)) + "kob";
  if (!plainfile(s.t.m.env, kob)) stop(s, kob + " が見つかりません", 1);
}

// The KOBSETUP.DAT question; decides which definitions are used.
void choose_definitions(setupstate& s, bool withnotice) {
  std::string dat = dos_datadir(s.t.m.env, s.progpath, setupdat_name) + std::string(setupdat_name);
  if (plainfile(s.t.m.env, dat)) {
    if (withnotice) {
      setup_say(s, dat + " を発見しました。\n");
      setup_say(s, "\x1b[33mKOBSETUP.DAT と KOBSETUP.EXE のタイムスタンプ（画面右上参照）を比較し、\n"
                   "KOBSETUP.DAT の方が新しい場合のみ \x1b[32m「設定ファイルとして利用」\x1b[33m して下さい。\x1b[m\n");
    }
    std::string rev = setupdata_revision(dos_resolve(s.t.m.env, dat));
    std::string q = "KOBSETUP.DAT(" + (rev.empty() ? std::string("旧ﾊﾞｰｼﾞｮﾝ") : rev) + ")を設定ﾌｧｲﾙとして利用しますか？";
    s.outside = msgbox(s, q, "KOBSETUP.EXE", msgbox_yesno) == answer::yes;
  }
  std::string prog = dos_resolve(s.t.m.env, s.progpath);
  s.defs = setupdata_read(setupdata_locate(prog, dos_resolve(s.t.m.env, dat), s.outside));
}

std::string fullwidth_year(int year) {
  std::string y = std::to_string(year), out;
  for (char c : y) out += std::string("０１２３４５６７８９").substr(static_cast<size_t>(c - '0') * 2, 2);
  return out;
}

}  // namespace

bool setup_readfile(setupstate& s, const std::string& dosname) {
  dosfile f = dos_open(s.t.m.env, dosname, dosmode::read);
  if (!f) return false;
  std::string line;
  bool whole = true;
  while (f.getline(line, setupline_max)) {
    bool starts = whole;
    whole = !line.empty() && line.back() == '\n';
    if (!starts) continue;  // the rest of a long line is no setting
    if (line.rfind("CNV=STRT", 0) == 0) {
      if (s.cnv.kind != cnvsource::from::none)
        setup_notice(s, "変換テーブルが再定義されています", attr_cyan, attr_white, notice_frames);
      s.cnv = {cnvsource::from::file, dosname};
      setup_put(s, "CNV=STRT");
      break;  // the table follows: its rows are never settings
    }
    if (line.size() >= 4 && line[3] == '=') {
      std::string word = line.substr(0, line.find_first_of(" \t\r\n"));
      setup_put(s, word);
    }
  }
  return true;
}

void setup_readfiles(setupstate& s, int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "/F" || a == "/f") {
      s.mode |= setupbit::full;
      continue;
    }
    if (!a.empty() && a[0] == '/' && a.find('/', 1) == std::string::npos) continue;
    std::string name = dos_fromhost(s.t.m.env, a);
    setup_notice(s, "読込中: " + name, attr_cyan, attr_white, notice_frames / 2);
    if (!setup_readfile(s, name)) {
      if (s.quiet) {
        setup_notice(s, name + " オープン失敗", attr_cyan, attr_white, notice_frames);
        continue;
      }
      stop(s, name + " オープン失敗", 0);
    }
  }
}

void setupdata_list(setupstate& s) {
  cls(s.t.m);
  title_line(s);
  cursor_set(s.t.m, 0, 2);
  choose_definitions(s, false);
  std::string list = "\x1b[32m\n\n登録コンテスト名一覧\x1b[m\n";
  for (const auto& n : contest_names(s.defs)) list += n + "\n";
  list += "\x1b[32m\n\n登録変換テーブル名一覧\x1b[m\n";
  for (const auto& n : convtable_names(s.defs)) list += n + "\n";
  setup_say(s, list);
  // The terminal gives its screen back at the end; the list stays in the shell.
  s.way.message = list;
}

std::string summary_text(const setuptemplate& tpl) {
  auto line = [&](const char* key) { return "\x1b[36m " + std::string(key) + setup_value(tpl, key) + "\x1b[m\n"; };
  auto num = [&](const char* key) { return std::atoi(setup_value(tpl, key).c_str()); };
  std::string out;
  int cno = num("CNO=");
  static constexpr const char* cnotext[] = {"\tｺﾝﾃｽﾄﾅﾝﾊﾞは、全文字種の入力が可能です。",
                                            "\tｺﾝﾃｽﾄﾅﾝﾊﾞは、半角文字が入力可能です。",
                                            "\tｺﾝﾃｽﾄﾅﾝﾊﾞは、半角英字が入力可能です。",
                                            "\tｺﾝﾃｽﾄﾅﾝﾊﾞは、半角数字が入力可能です。"};
  out += line("CNO=");
  if (cno >= -3 && cno <= 3) {
    out += cnotext[std::abs(cno)];
    if (cno < 0 && cno > -3) out += "(半角小文字=>半角大文字自動変換)";
    out += "\n";
  }
  out += line("MLN=");
  char mln[128];
  std::snprintf(mln, sizeof mln, "\tRST 部分を除くｺﾝﾃｽﾄﾅﾝﾊﾞは、半角換算 %d 文字迄です。\n", num("MLN="));
  out += mln;
  static constexpr const char* ccctext[] = {"\tｺﾝﾃｽﾄﾅﾝﾊﾞが無い交信も有効です。", "\tﾏﾙﾁは有ませんが、ｺﾝﾃｽﾄﾅﾝﾊﾞが無い交信は無効です。",
                                            "\tｺﾝﾃｽﾄﾅﾝﾊﾞ､ ﾏﾙﾁ が無い交信は、無効です。"};
  out += line("CCC=");
  if (num("CCC=") >= 0 && num("CCC=") <= 2) out += std::string(ccctext[num("CCC=")]) + "\n";
  static constexpr const char* mmdtext[] = {
      "\tｺﾝﾃｽﾄﾅﾝﾊﾞからﾏﾙﾁをｹﾞｯﾄしません。", "\tｺﾝﾃｽﾄ番号から右3ﾊﾞｲﾄをｶｯﾄします。", "\tｺﾝﾃｽﾄ番号から左３ﾊﾞｲﾄをｶｯﾄします。",
      "\tｺﾝﾃｽﾄ番号をそのままﾏﾙﾁとします。", "\tｺﾝﾃｽﾄ番号から右１ﾊﾞｲﾄをｶｯﾄします。", "\t旧ＪＡＲＬ形式（氏名(ｱﾙﾌｧﾍﾞｯﾄ)･右3ﾊﾞｲﾄ ｶｯﾄ）",
      "\tｺﾝﾃｽﾄ番号からﾅﾝﾊﾞ後部の氏名等をｶｯﾄします。", "\tﾌﾟﾘﾌｨｯｸｽ3文字をﾏﾙﾁとするｺﾝﾃｽﾄ用。", "\tﾌﾟﾘﾌｨｯｸｽ2文字をﾏﾙﾁとするｺﾝﾃｽﾄ用。",
      "\t呼出符号末尾1ﾊﾞｲﾄをﾏﾙﾁとするｺﾝﾃｽﾄ用。", "\tｺﾝﾃｽﾄ番号から右2ﾊﾞｲﾄをｶｯﾄします。"};
  out += line("MMD=");
  if (num("MMD=") >= 0 && num("MMD=") <= 10) out += std::string(mmdtext[num("MMD=")]) + "\n";
  static constexpr const char* jcctext[] = {"\tﾏﾙﾁをJCC/JCG番号として GET しません。",
                                            "\tﾏﾙﾁをJCC/JCG番号として CODE 欄空欄時のみ GET します。",
                                            "\tﾏﾙﾁをJCC/JCG番号として GET します。"};
  out += line("JCC=");
  if (num("JCC=") >= 0 && num("JCC=") <= 2) out += std::string(jcctext[num("JCC=")]) + "\n";
  std::string ken = setup_value(tpl, "KEN=");
  char k0 = ken.empty() ? '0' : ken[0];
  out += line("KEN=");
  switch (k0) {
    case '0': out += "\tﾎﾞｰﾅｽ得点は有りません。(CWB=,AMB=は無視されます)\n"; break;
    case 'B': out += "\tﾏﾙﾁ欄の先頭2文字が \x1b[36m" + sj_left(ken.substr(1), 2) + "\x1b[m の場合、ﾎﾞｰﾅｽ得点となります。\n"; break;
    case 'C': out += "\tﾏﾙﾁ欄の先頭3文字が \x1b[36m" + sj_left(ken.substr(1), 3) + "\x1b[m の場合、ﾎﾞｰﾅｽ得点となります。\n"; break;
    case 'j': out += "\tJLRSｺﾝﾃｽﾄ等の1000点台ﾅﾝﾊﾞﾎﾟｲﾝﾄｺﾝﾃｽﾄ用得点形式となります。\n"; break;
    case 't': out += "\t東京UHFｺﾝﾃｽﾄ等のﾗｽﾄｱﾙﾌｧﾍﾞｯﾄﾎﾟｲﾝﾄｺﾝﾃｽﾄ用得点形式となります。\n"; break;
    case 'T': out += "\t新東京ｺﾝﾃｽﾄ等のﾏﾙﾁ3桁越ﾎﾞｰﾅｽﾎﾟｲﾝﾄｺﾝﾃｽﾄ用得点形式となります。\n"; break;
    case 'p': out += "\tQSOﾊﾟｰﾃｨ等得点を競わない場合の設定です。\n"; break;
    default: break;
  }
  if (k0 == 't') out += "     \x1b[44mABCDEFGHIJKLMNOPQRSTUVWXYZ?\x1b[m\n";
  if (k0 == 'j') out += "     \x1b[44m0123456789?\x1b[m\n";
  out += line("CWP=") + line("AMP=");
  if (k0 == 't')
    out += "\tｱﾙﾌｧﾍﾞｯﾄｺﾝﾃｽﾄﾅﾝﾊﾞ A-Z 及びその他文字計 27 種類の各々のﾎﾟｲﾝﾄです。\n";
  else if (k0 == 'j')
    out += "\t1000点台ﾅﾝﾊﾞ 0-9 及びその他文字計 11 種類の各々のﾎﾟｲﾝﾄです。\n";
  else
    out += "\tCW及びAMの 1.9MHz から 5,400MHz 各ﾊﾞﾝﾄﾞのﾎｲﾟﾝﾄです。\n";
  if (k0 == 'B' || k0 == 'C') out += line("CWB=") + line("AMB=") + "\tCW及びAMのﾎﾞｰﾅｽﾎｲﾟﾝﾄです。\n";
  // The contest's rules, where its definition brings them.
  auto given = [&](const char* key) {
    std::string v = setup_value(tpl, key);
    return !v.empty() && v != "#";
  };
  if (given("MLT=")) {
    // One row with its suffix letters: the summary has to stand on one screen.
    std::string suf = given("SUF=") ? "  SUF=" + setup_value(tpl, "SUF=") : "";
    out += "\x1b[36m MLT=" + setup_value(tpl, "MLT=") + suf + "\x1b[m\n";
    out += num("MLG=") == 1 ? "\t有効なﾅﾝﾊﾞの一覧です (推定: 規約で確かめて下さい)。\n" : "\t有効なﾅﾝﾊﾞの一覧です。\n";
  }
  if (given("PRD=")) out += line("PRD=") + "\tｺﾝﾃｽﾄ期間 (日本時間) です。\n";
  return out;
}

void setup_summary(setupstate& s) {
  cls(s.t.m);
  draw_frame(s.t.m, 1, 0, 78, 3, attr_cyan);
  putstr_at(s.t.m, 3, 1, "KOB.CFG の設定の一部を表示します。現在のコンテスト規約と比較し、", attr_cyan);
  putstr_at(s.t.m, 3, 2, "異なる場合は KOB.CFG を修正して下さい。", attr_cyan);
  cursor_set(s.t.m, 0, 4);
  setup_say(s, summary_text(s.tpl));
  setup_say(s, "\x1b[24;40f\x1b[46m確認後何かキーを押してください。\x1b[m");
  cursor_show(s.t.m, false);
  timed_wait(s.t.m, 60);
  cls(s.t.m);
}

int setup_main(setupstate& s, int argc, char** argv) {
  s.progpath = argc > 0 ? argv[0] : "kobsetup";
  s.progdir = dos_progdir(s.t.m.env, s.progpath);
  // KOB.CFG names the logger's files by full paths: the logger may start from anywhere.
  if (!s.progdir.empty() && s.progdir[0] != '/') {
    std::string dir = s.progdir.rfind("./", 0) == 0 ? s.progdir.substr(2) : s.progdir;
    s.progdir = dos_fromhost(s.t.m.env, std::filesystem::current_path().string()) + "/" + dir;
  }
  s.tpl = setup_template(s.builddate);
  // The help pages live in the logger's stream, in kob beside kobsetup (or KOB.HLP there).
  std::string exedir = dos_fromhost(s.t.m.env, dos_exedir(s.progpath));
  s.helppath = help_source(dos_resolve(s.t.m.env, exedir + "kob"),
                           dos_resolve(s.t.m.env, dos_datadir(s.t.m.env, s.progpath, helpfile_name)));
  if (argc > 1 && argv[1][0] == '/' && (argv[1][1] == '?' || argv[1][1] == 'H' || argv[1][1] == 'h')) {
    setupdata_list(s);
    return 0;
  }
  notices(s);
  setup_put(s, "NEN=" + fullwidth_year(s.t.m.clk.now().year));
  choose_definitions(s, true);
  if (argc <= 1) {
    std::string previous = s.progdir + "KOB.CFG";
    if (plainfile(s.t.m.env, previous)) {
      setup_say(s, previous + " を発見しました。\n");
      if (msgbox(s, "前回のKOB.CFGを参照しますか？", "KOBSETUP.EXE", msgbox_yesno) == answer::yes &&
          !setup_readfile(s, previous))
        setup_notice(s, previous + " オープン失敗", attr_cyan, attr_white, notice_frames);
    }
  } else {
    setup_readfiles(s, argc, argv);
  }
  setup_user(s);
  setup_contest(s);
  setup_crt(s);
  setup_cw(s);
  setup_closelists(s.tpl);
  setupwritten w = setup_write(s.t.m.env, s.progdir + "KOB.CFG", s.tpl, s.comments, s.cnv, s.defs);
  for (size_t i = 0; i < w.notices.size(); ++i) {
    if (w.status != 0 && i + 1 == w.notices.size()) stop(s, w.notices[i], 0);
    setup_notice(s, w.notices[i], attr_cyan, attr_white, notice_frames);
  }
  setup_summary(s);
  msgbox(s, "重要！：コンテスト前に KOB.CFG の他の設定も再確認して下さい。", "KOBSETUP.EXE", msgbox_ok);
  cls(s.t.m);
  s.way.message = s.progdir + "KOB.CFG を作成しました。";
  return 0;
}

}  // namespace kob
