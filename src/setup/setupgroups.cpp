// The question groups: each row asks one thing when its condition holds and stores its keys.
#include "setup/setupgroups.h"

#include <sys/stat.h>

#include <algorithm>

#include <cstdio>
#include <cstdlib>

#include "platform/dospath.h"
#include "setup/setupui.h"
#include "term/term.h"
#include "term/helppages.h"

namespace kob {
namespace {

using items = std::vector<std::string>;

void group(setupstate& s, const char* notice, const char* title) {
  setup_notice(s, notice, attr_cyan, attr_white, notice_frames);
  setup_say(s, std::string("\x1b[7m") + title + "\x1b[m\n");
}

bool exists(const environment& env, const std::string& dosname) {
  struct stat st;
  return ::stat(dos_resolve(env, dosname).c_str(), &st) == 0;
}

std::string fmt(const char* f, int n) {
  char b[96];
  std::snprintf(b, sizeof b, f, n, n);
  return b;
}

int number(const setupstate& s, const char* key) { return std::atoi(setup_value(s.tpl, key).c_str()); }

const items noyes_buzzer = {" 0: ブザ鳴らさない", " 1: 鳴らす"};

// The picking key of a list's item as its row shows it: 0..9, then a..u; none further on.
std::string picklabel(size_t i) {
  char c = i < 10 ? static_cast<char>('0' + i) : i < 31 ? static_cast<char>('a' + (i - 10)) : ' ';
  return std::string(" ") + c + (c == ' ' ? "  " : ": ");
}

// The station's entry category out of the contest's list: the code the electronic log names it
// by. A contest without categories gets no Ecc= line; an earlier file's code is the default, and
// ESC keeps it (or none).
void setup_category(setupstate& s, int helppage) {
  if (setup_isfixed(s.tpl, "Ecc=")) return;
  std::vector<tplcategory> list = setup_categories(s.tpl);
  std::string before = setup_value(s.tpl, "Ecc=");
  int start = -1;
  size_t width = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    width = std::max(width, list[i].code.size());
    if (list[i].code == before) start = static_cast<int>(i);
  }
  if (start < 0) before.clear();  // a code of another contest is none of this one's
  int chosen = -1;
  if (!list.empty()) {
    items rows;
    for (size_t i = 0; i < list.size(); ++i)
      rows.push_back(picklabel(i) + list[i].code + std::string(width - list[i].code.size() + 2, ' ') + list[i].name);
    chosen = setup_list(s, rows, std::max(start, 0), "参加部門を選択します", "Ecc=", helppage, true);
  }
  std::string code = chosen >= 0 ? list[static_cast<size_t>(chosen)].code : before;
  if (code.empty()) {
    setup_drop(s.tpl, "Ecc=");
    return;
  }
  setup_store(s, "Ecc=" + code);
}

}  // namespace

std::string oldlog_name(const std::string& name) {
  size_t slash = name.find_last_of("/\\");
  size_t dot = name.rfind('.');
  std::string stem = dot == std::string::npos || (slash != std::string::npos && dot < slash) ? name : name.substr(0, dot);
  int value = dot == stem.size() ? std::atoi(name.c_str() + dot + 1) : 0;
  char ext[16];
  std::snprintf(ext, sizeof ext, ".%3.3d", value + 1);
  return stem + ext;
}

renamed oldlog_rename(const environment& env, const std::string& log) {
  renamed r;
  // The chain of names that are taken, then each moved one up from its end.
  std::vector<std::string> chain{log};
  while (exists(env, oldlog_name(chain.back()))) {
    if (chain.size() > 999) {
      r.failed = chain.back();
      return r;
    }
    chain.push_back(oldlog_name(chain.back()));
  }
  for (size_t i = chain.size(); i-- > 0;) {
    std::string to = oldlog_name(chain[i]);
    std::string from_host = dos_resolve(env, chain[i]), to_host = dos_hostpath(env, to);
    if (std::rename(from_host.c_str(), to_host.c_str()) != 0) {
      r.failed = chain[i];
      return r;
    }
    r.moves.emplace_back(chain[i], to);
  }
  return r;
}

void setup_user(setupstate& s) {
  group(s, "   ［ＵＳＥＲ－ＳＥＴ］ の設定を行います   ", " ［ＵＳＥＲ－ＳＥＴ］ ");
  const int h = helpno::setup_user;
  int eps = setup_choice(s, "EPS=", {" 0: ＮＥＣ", " 1: エプソン"}, "計算機の製造会社を設定します", "EPS=", h);
  setup_store(s, fmt("EPS=%d", eps));
  if (!setup_isfixed(s.tpl, "MWA=")) {
    int mouse = setup_choice(s, "MWA=", {" 0: 利用しない(Win95)", " 1: 標準 (CRT/TFT液晶)", " 2: 低速 (DSTN 液晶)"},
                             "マウスの設定をします", "MWA=,MSP=", h);
    setup_store(s, mouse == 2 ? "MWA=4" : "MWA=1");
    setup_store(s, mouse == 0 ? "MSP=0" : "MSP=2");
  }
  setup_path(s, "HLT=", "KOB_LOG.TXT");
  setup_path(s, "JAL=", "JARL_LOG.TXT");
  setup_path(s, "JAC=", "CALL_CHK.TXT");
  setup_path(s, "JAM=", "MULT_CHK.TXT");
  std::string log = setup_value(s.tpl, "HLT=");
  if (exists(s.t.m.env, log) &&
      setup_choice(s, "", {" 0: 新規 (旧ログはリネーム)", " 1: 継続 (旧ログに追記)"}, " 既に KOB_LOG.TXT が存在します",
                   "注意", h) == 0) {
    renamed r = oldlog_rename(s.t.m.env, log);
    for (const auto& [from, to] : r.moves) setup_say(s, "ファイル名を変更します\n" + from + "->" + to + "\n");
    if (!r.failed.empty()) {
      setup_notice(s, "ファイル名の変更に失敗しました", attr_cyan, attr_white, notice_frames);
      leave(s.way, 1);
    }
  }
  for (int n = 1; n <= 5; ++n) {
    setup_file(s, fmt("UZ%d=", n), fmt("ユーザテキスト #%d 設定 (USER%d.TXT)", n), h);
    char idx[16];
    std::snprintf(idx, sizeof idx, "KOB_UZ%2.2d.IDX", n);
    setup_path(s, fmt("ID%d=", n), idx);
  }
  static constexpr std::pair<const char*, const char*> hamlog[] = {
      {"HAS=", "ﾊﾑﾛｸﾞﾃﾞｰﾀ設定1 (HAMLOG.DBS)"}, {"HAR=", "ﾊﾑﾛｸﾞﾃﾞｰﾀ設定2 (HAMLOG.DBR)"},
      {"AJD=", "ﾊﾑﾛｸﾞﾃﾞｰﾀ設定3 (旧 ALLJA.DAT, 新 HAMLOG.MAS/MST)"}, {"HAN=", "ｲﾝﾃﾞｯｸｽ設定1 (旧 CALL.NDX, 新 HAMLOG.DX0)"},
      {"CDN=", "ｲﾝﾃﾞｯｸｽ設定2 (旧 CODE.NDX, 新 HAMLOG.DX2)"}, {"FHN=", "ｲﾝﾃﾞｯｸｽ設定3 (旧 FHED.NDX, 新 HAMLOG.DX4)"}};
  for (const auto& [key, title] : hamlog) setup_file(s, key, title, h);
  if (s.mode & setupbit::full) {
    int tfg = setup_choice(s, "TFG=", {" 0: 年欄空白 -> 自動設定", " 1: 常時初期化", " 2: 終了時刻設定"},
                           "時間の初期化方法を指定します", "TFG=", h);
    setup_store(s, fmt("TFG=%d", tfg));
    static constexpr std::pair<const char*, const char*> buzzers[] = {
        {"DBZ=", "重複交信時のブザ鳴動を指定します"}, {"NBZ=", "ﾆｭｰﾏﾙﾁGET時のブザ鳴動を指定します"},
        {"UBZ=", "ﾕｰｻﾞﾃｷｽﾄ等ﾋｯﾄ時のブザ鳴動"}};
    for (const auto& [key, title] : buzzers)
      setup_store(s, std::string(key) + std::to_string(setup_choice(s, key, noyes_buzzer, title, key, h)));
    int upt = setup_choice(s, "UPT=", {" 0: 取込まない", " 1: 取込む"}, "移動局の場合のﾕｰｻﾞﾃｷｽﾄ取込み", "UPT=", h);
    setup_store(s, fmt("UPT=%d", upt));
  }
  setup_text(s, "CAL=", -4, 20, "貴方の呼出符号(全角文字)", true, h);
  if (!setup_isfixed(s.tpl, "LIN=")) {
    int lin = setup_choice(s, "LIN=", {" 0: １ページ ６６ 行", " 1: １ページ ７０ 行"}, "１ページ印刷行数を指定します", "LIN=", h);
    setup_store(s, lin == 0 ? "LIN=66" : "LIN=70");
  }
  setup_text(s, "FRQ=", 3, 4, "運用周波数(デフォルト)を設定", true, h);
  setup_text(s, "MOD=", -2, 3, "主な電波形式(デフォルト)を設定", true, h);
  setup_text(s, "QSL=", -2, 1, "ＱＳＬ交換方式を設定", false, h);
  setup_text(s, "RMK=", 0, 54, "ＲＭＫＳ１(デフォルト)を設定", true, h);
}

void setup_contest(setupstate& s) {
  group(s, "   ［ＣＯＮＴＥＳＴ－ＳＥＴ］ の設定を行います   ", " ［ＣＯＮＴＥＳＴ－ＳＥＴ］ ");
  const int h = helpno::setup_contest;
  std::vector<std::string> names = contest_names(s.defs);
  int chosen = setup_contestlist(s, names, h);
  // A definition that names a file is refused whole, and the list offered again.
  for (std::string line; chosen > 0 && chosen <= static_cast<int>(names.size()) &&
                         !(line = contest_pathline(s.defs, names[static_cast<size_t>(chosen - 1)])).empty();) {
    msgbox(s, line + " (ファイル名) を設定する定義は使えません", names[static_cast<size_t>(chosen - 1)], msgbox_ok);
    chosen = setup_contestlist(s, names, h);
  }
  if (chosen <= 0 || chosen > static_cast<int>(names.size())) {
    s.mode |= setupbit::other;
  } else {
    const std::string& name = names[static_cast<size_t>(chosen - 1)];
    // A local contest numbers and scores the stations inside its area apart from those outside.
    std::vector<std::string> variants = contest_variants(s.defs, name);
    std::string variant;
    if (!variants.empty()) {
      std::vector<std::string> items;
      for (size_t i = 0; i < variants.size(); ++i) items.push_back(fmt(" %d: ", static_cast<int>(i)) + variants[i]);
      variant = variants[static_cast<size_t>(setup_choice(s, "", items, "運用する局の区分を選択します", "区分", h))];
    }
    s.echo.clear();
    contest_load(s.defs, name, s.tpl, s.comments, s.echo, variant);
    setup_say(s, s.echo);
    s.cnv = {cnvsource::from::contest, name};
  }
  setup_category(s, h);
  if (s.mode != 0 && s.mode != setupbit::other) {
    int cwf = setup_choice(s, "CWF=", {" 0: 認めない", " 1: 認める"}, "ＣＷとＦＯＮＥの重複交信ポイント", "CWF=", h);
    setup_store(s, fmt("CWF=%d", cwf));
  }
  if (s.mode == setupbit::full) {
    int cno = setup_choice(s, "CNO=", {" 0: 全角文字", " 1: 半角全文字", " 2: 半角英数字", " 3: 半角数字"},
                           "コンテストナンバに利用する文字種類", "CNO=", h);
    setup_store(s, fmt("CNO=%d", -cno));
  }
  if (s.mode != 0) {
    setup_text(s, "MLN=", 3, 2, "コンテストナンバの最大長さ 11～26ﾊﾞｲﾄ", false, h);
    int ccc = setup_choice(s, "CCC=", {" 0: 有効", " 1: 番号無は無効", " 2: マルチ無は無効"}, "コンテスト番号が無い場合の取扱",
                           "CCC=", h);
    setup_store(s, fmt("CCC=%d", ccc));
    int mmd = setup_choice(s, "MMD=",
                           {" 0: ＧＥＴしない", " 1: 右３バイトカットしてＧＥＴ", " 2: 左３バイトカットしてＧＥＴ",
                            " 3: コンテスト番号をそのままＧＥＴ", " 4: 右１バイトカットしてＧＥＴ", " 5: 氏名及び右３バイトカット",
                            " 6: 氏名カット", " 7: プリフィックス３文字", " 8: プリフィックス２文字", " 9: 呼出符号末尾１文字",
                            "10: 右２バイトカットしてＧＥＴ", "11: 左２バイトカットしてＧＥＴ"},
                           "ｺﾝﾃｽﾄ番号からﾏﾙﾁをＧＥＴする設定", "MMD=", h);
    setup_store(s, fmt("MMD=%d", mmd));
    int jcc = setup_choice(s, "JCC=", {" 0: ＧＥＴしない", " 1: ＧＥＴする", " 2: 既データが有ってもＧＥＴする"},
                           "マルチをＪＣＣ／ＧにＧＥＴする設定", "JCC=", h);
    setup_store(s, fmt("JCC=%d", jcc));
    setup_text(s, "KEN=", 2, 6, "ﾎﾞｰﾅｽ得点の有無、特殊得点の形式", false, h);
    setup_text(s, "CWP=", 3, 16, "各バンド毎の電信通常得点", false, h);
    setup_text(s, "AMP=", 3, 16, "各バンド毎の電話通常得点", false, h);
    std::string ken = setup_value(s.tpl, "KEN=");
    if (!ken.empty() && (ken[0] == 'B' || ken[0] == 'C')) {
      setup_text(s, "CWB=", 3, 16, "各バンド毎の電信ﾎﾞｰﾅｽ得点", false, h);
      setup_text(s, "AMB=", 3, 16, "各バンド毎の電話ﾎﾞｰﾅｽ得点", false, h);
    } else {
      setup_put(s, "CWB=");
      setup_put(s, "AMB=");
    }
    setup_text(s, "NEN=", 0, 8, "JARL形式ﾛｸﾞの｢年欄｣印刷文字", true, h);
  }
  setup_text(s, "CST=", 0, 34, "JARL形式ﾛｸﾞの｢コンテスト名称欄｣", true, h);
  int mln = setup_value(s.tpl, "MLN=").empty() ? 11 : std::clamp(number(s, "MLN="), 11, 26);
  setup_text(s, "HIN=", 0, mln, "送信するｺﾝﾃｽﾄﾅﾝﾊﾞｰﾃﾞﾌｫﾙﾄ", true, h);
}

namespace {

struct palette {
  const char* name;
  const char* colours[16];
};

// The palettes of the colour sets 1 to 5, P00 to P15.
constexpr palette palettes[] = {
    {" 1: 標準色", {"000", "00F", "909", "070", "FFF", "777", "FFF", "C0C", "444", "666", "757", "888", "070", "CCC", "B0B", "FF0"}},
    {" 2: パステル・ブルー", {"000", "00F", "809", "90A", "F00", "F0F", "C0E", "D0F", "444", "777", "708", "809", "077", "B0C", "C0D", "7F7"}},
    {" 3: パステル・グリーン", {"000", "00F", "908", "A09", "F00", "F0F", "E0C", "F0D", "444", "777", "807", "908", "077", "C0B", "D0C", "0CC"}},
    {" 4: 茶色", {"000", "00F", "080", "090", "F00", "F0F", "EEE", "CFC", "444", "777", "464", "393", "077", "3D3", "0A0", "FF7"}},
    {" 5: バイオレット色", {"000", "00F", "88C", "AAF", "F00", "F0F", "EEE", "DDF", "444", "669", "668", "339", "077", "CCF", "AAF", "FF7"}},
};

constexpr const char* layoutset[] = {"TTP=1", "NOP=7", "MAN=3", "IC0=4", "IC1=5", "IC2=6", "IC3=7", "HCS=7", "HCE=5",
                                     "HCD=3", "HAP=16", "UZP=24", "U1C=6", "U2C=6", "U3C=6", "U4C=6", "U5C=6", "U6C=6",
                                     "U7C=6", "U8C=6", "U9C=6", "U0C=6", "EMC=5", "CMP=25"};
constexpr const char* monochrome[] = {"PAS=0", "MAN=3", "IC0=4", "IC1=5", "IC2=6", "IC3=7", "HCS=3", "HCE=3", "HCD=7",
                                      "U1C=6", "U2C=6", "U3C=6", "U4C=6", "U5C=6", "U6C=6", "U7C=6", "U8C=6", "U9C=6",
                                      "U0C=6", "EMC=5"};

}  // namespace

void setup_crt(setupstate& s) {
  group(s, "   ［ＣＲＴ－ＳＥＴ］ の設定を行います   ", " ［ＣＲＴ－ＳＥＴ］ ");
  items choices{" 0: その他 (ｺﾏﾝﾄﾞﾗｲﾝCFGの設定色)"};
  for (const auto& p : palettes) choices.push_back(p.name);
  choices.push_back(" 6: モノクロ液晶色");
  int set = setup_choice(s, "", choices, " 各 標 示 色 の 一 括 設 定", "CRT", helpno::setup_crt);
  if (set == 0) return;
  for (const char* l : layoutset) setup_put(s, l);
  if (set == 6) {
    for (const char* l : monochrome) setup_store(s, l);
    return;
  }
  // The first three sets may still be changed by a command-line file's colours; 4 and 5 are fixed.
  auto put = [&](const std::string& l) { set <= 3 ? setup_put(s, l) : setup_store(s, l); };
  put("PAS=1");
  for (int i = 0; i < 16; ++i) {
    char l[16];
    std::snprintf(l, sizeof l, "P%2.2d=%s", i, palettes[set - 1].colours[i]);
    put(l);
  }
}

void setup_cw(setupstate& s) {
  group(s, "   ［ＣＷ－ＳＥＴ］ の設定を行います   ", " ［ＣＷ－ＳＥＴ］ ");
  const int h = helpno::setup_cw;
  if (!setup_isfixed(s.tpl, "RSX=")) {
    int rsx = setup_choice(s, "RSX=",
                           {" 0:     75  ﾎﾞｰ RS232C利用", " 1:    150  ﾎﾞｰ       ﾉﾉ", " 2:    300  ﾎﾞｰ       ﾉﾉ",
                            " 3:    600  ﾎﾞｰ       ﾉﾉ", " 4:  1,200  ﾎﾞｰ       ﾉﾉ", " 5:  2,400  ﾎﾞｰ       ﾉﾉ",
                            " 6:  4,800  ﾎﾞｰ       ﾉﾉ", " 7:  9,600  ﾎﾞｰ       ﾉﾉ", " 8: 19,200/20,800 ﾎﾞｰ ﾉﾉ",
                            " 9: 38,400/41,600 ﾎﾞｰ ﾉﾉ", " A: 76,800  ﾎﾞｰ       ﾉﾉ", " B: ﾌﾟﾘﾝﾀﾎﾟｰﾄ利用CW機能",
                            " C:       ﾉﾉ    ﾓﾆﾀ音有", " D: ＣＷ機能を利用しない"},
                           "ＣＷ機能の選択(RS232C)", "RSX=", h);
    setup_store(s, fmt("RSX=%d", rsx == 13 ? -1 : rsx));
  }
  int rsx = number(s, "RSX=");
  if (rsx > 10) {
    setup_put(s, "RSS=&H15&H15");
    setup_put(s, "RSE=");
    setup_put(s, "R09=Bufｸﾘﾔ|&h03");
  }
  if (rsx < 0) return;
  for (const char* l : {"NOP=6", "HAP=14", "UZP=19", "RST=5", "RSR=7"}) setup_store(s, l);
  setup_text(s, "RSS=", 1, 64, "起動時ＴＮＣ／プリンタポート初期化文字列", true, h);
  setup_text(s, "RSE=", 1, 64, "プログラム終了時文字列", true, h);
  setup_text(s, "RSA=", 3, 3, "ｵｰﾄﾘﾋﾟｰﾄCQ間隔(0:ﾘﾋﾟｰﾄ無)", false, h);
  if (s.mode & setupbit::full)
    for (char m = 'V'; m <= 'Z'; ++m)
      setup_text(s, std::string("R0") + m + "=", 1, 64, std::string("ﾒﾓﾘ設定文字列   [") + m + "]", true, h);
  for (int n = 1; n <= 9; ++n) {
    std::string title = n == 1 ? "[F･1]設定文字列(CQ用)" : fmt("[F･%d]設定文字列", n);
    setup_text(s, fmt("R0%d=", n), 1, 64, title, true, h);
  }
  if (!setup_isfixed(s.tpl, "RSF=")) {
    int log = setup_choice(s, "", {" 0: タイムスタンプ無し", " 1: タイムスタンプ有り", " 2: ログを作成しない"}, "ＣＷ用ログの作成",
                           "RSF=,RSG=", h);
    if (log == 2) {
      setup_store(s, "RSF=#");
    } else {
      setup_path(s, "RSF=", "KOB_CW.TXT");
      setup_store(s, log == 1 ? "RSG=1" : "RSG=0");
    }
  }
}

}  // namespace kob
