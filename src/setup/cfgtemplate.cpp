// The commented KOB.CFG template with its initial values, as kobsetup starts from it.
#include <string>

#include "setup/setuptemplate.h"

namespace kob {
namespace {

// Every line after the header, in file order. Comment lines begin with a blank, section lines
// with "[", key lines with the key.
constexpr const char* body = R"(; ＫＯＢ．ＣＦＧ  コンテストロガー ＫＯＢ の初期設定ファイル
;   ｢;｣ 又は空白で始まる行は注釈です。設定は ｢ＸＸＸ=値｣ の形で書きます。
;   値は最初の半角空白までです。値の無い行は空白を前に置いて無効にしています。
[USER-SET] --------------------------------------------------------------
;   計算機の製造会社   0: ＮＥＣ  1: エプソン
EPS=0
;   マウス   MSP=0 MWA=1: 利用しない(Win95)
;            MSP=2 MWA=1: 標準 (CRT/TFT液晶)   MSP=2 MWA=4: 低速 (DSTN 液晶)
MSP=2
MWA=1
;   リターンキーの移動先   R: RST受信欄へ  U: RST送信欄経由  T: 送信ﾅﾝﾊﾞ欄へ
;                          その他: 標準の移動
KBJ=N
;   ログファイル名 (コンテストログ)
HLT=
;   JARL 形式ログ出力ファイル名
JAL=
;   コールチェックリスト、マルチチェックリストのファイル名
JAC=
JAM=
;   ユーザテキスト (最大１０個)   ｢#｣: 利用しない
;   UZ?= ユーザテキストのファイル名   ID?= そのインデックスファイル名
UZ1=a:\HAMLOG\USERLIST.USR
ID1=
UZ2=a:\HAMLOG\USER2.TXT
ID2=
UZ3=a:\HAMLOG\USER3.TXT
ID3=
UZ4=a:\HAMLOG\USER4.TXT
ID4=
UZ5=a:\HAMLOG\USER5.TXT
ID5=
;   ＥＭＳリスト (最大１０個)   ｢#｣: 利用しない
EMT=#
;   ハムログのプログラム (ハムログへの追記後に起動します)
HAX=
;   ハムログのデータ   HAS= HAMLOG.DBS   HAR= HAMLOG.DBR
;                      AJD= 旧 ALLJA.DAT, 新 HAMLOG.MAS/MST
HAS=a:\HAMLOG\HAMLOG.DBS
HAR=a:\HAMLOG\HAMLOG.DBR
AJD=a:\HAMLOG\HAMLOG.MST
;   ハムログのインデックス   HAN= 旧 CALL.NDX, 新 HAMLOG.DX0
;                            CDN= 旧 CODE.NDX, 新 HAMLOG.DX2
;                            FHN= 旧 FHED.NDX, 新 HAMLOG.DX4
HAN=a:\HAMLOG\HAMLOG.DX0
CDN=a:\HAMLOG\HAMLOG.DX2
FHN=a:\HAMLOG\HAMLOG.DX4
;   時間の初期化方法   0: 年欄空白 -> 自動設定  1: 常時初期化  2: 終了時刻設定
TFG=2
;   ブザ   DBZ= 重複交信時  NBZ= ﾆｭｰﾏﾙﾁGET時  UBZ= ﾕｰｻﾞﾃｷｽﾄ等ﾋｯﾄ時
;          0: 鳴らさない  1: 鳴らす
DBZ=1
NBZ=1
UBZ=1
;   移動局の場合のﾕｰｻﾞﾃｷｽﾄ取込み   0: 取込まない  1: 取込む
UPT=0
;   交信数の上限 (100～4000)
LSZ=4000
;   貴方の呼出符号 (全角文字)
CAL=ＪＡ１×××
;   １ページ印刷行数 (66 又は 70)   LFM= 印刷の左余白 (-1: 設定しない)
LIN=70
LFM=-1
;   デフォルト   HIR= 送信RST  MYR= 受信RST  FRQ= 周波数  MOD= 電波形式
;                QSL= ＱＳＬ交換方式  RMK= ＲＭＫＳ１
HIR=59
MYR=59
FRQ=14
MOD=SSB
QSL=J
RMK=
[CONTEST-SET] -----------------------------------------------------------
;   ＣＷとＦＯＮＥの重複交信ポイント   0: 認めない  1: 認める
CWF=0
;   コンテストナンバに利用する文字種類   0: 全角文字  1: 半角全文字
;   2: 半角英数字  3: 半角数字   (負の値: 半角小文字=>半角大文字自動変換)
CNO=-3
;   コンテストナンバの最大長さ (11～26ﾊﾞｲﾄ、RST 部分を除く)
MLN=
;   コンテスト番号が無い場合の取扱
;   0: 有効  1: 番号無は無効  2: マルチ無は無効
CCC=2
;   ｺﾝﾃｽﾄ番号からﾏﾙﾁをＧＥＴする設定
;    0: ＧＥＴしない              1: 右３バイトカットしてＧＥＴ
;    2: 左３バイトカットしてＧＥＴ  3: コンテスト番号をそのままＧＥＴ
;    4: 右１バイトカットしてＧＥＴ  5: 氏名及び右３バイトカット
;    6: 氏名カット                7: プリフィックス３文字
;    8: プリフィックス２文字        9: 呼出符号末尾１文字
;   10: 右２バイトカットしてＧＥＴ 11: 左２バイトカットしてＧＥＴ
;   MMD=7,8,9 の場合は、必ず CCC=2
MMD=3
;   マルチをＪＣＣ／ＧにＧＥＴする設定
;   0: ＧＥＴしない  1: ＧＥＴする  2: 既データが有ってもＧＥＴする
JCC=2
;   ﾎﾞｰﾅｽ得点の有無、特殊得点の形式   0: ボーナス無し
;   Bxy: ﾏﾙﾁ先頭2文字が xy でﾎﾞｰﾅｽ  Cxyz: 先頭3文字が xyz でﾎﾞｰﾅｽ
;   tokyo: ﾅﾝﾊﾞ末尾ｱﾙﾌｧﾍﾞｯﾄ得点  Tokyo: ﾏﾙﾁ3桁越ﾎﾞｰﾅｽ
;   jlrs: 1000点台ﾅﾝﾊﾞ得点  party: 得点を競わない
KEN=0
;   各バンド毎の通常得点 (CWP= 電信  AMP= 電話)
;   1.9 3.5 3.8 7 10 14 18 21 24 28 50 144 430 1200 2400 5600MHz の順
CWP=1111111111111111
AMP=1111111111111111
;   各バンド毎のﾎﾞｰﾅｽ得点 (CWB= 電信  AMB= 電話、KEN=B/C の時のみ)
CWB=
AMB=
;   JARL形式ﾛｸﾞの｢年欄｣印刷文字と｢コンテスト名称欄｣
NEN=
CST=
;   送信するｺﾝﾃｽﾄﾅﾝﾊﾞｰﾃﾞﾌｫﾙﾄ (先頭 # $: 連番を前に  % &: 連番を後に)
HIN=
;   交信時に周波数と電波形式をデフォルトにする   0: しない  1: する
DFA=1
;   有効なナンバーの一覧   #: 一覧無し (文字種と長さだけを見る)
;   PREF: 都府県支庁番号  KEN: 都道府県番号  JCC: 市区番号  JCG: 郡番号
;   AREA: エリア番号 ("+" で続けて複数)  @ファイル名: 一行に一つのナンバー
MLT=#
;   マルチの後に付く文字 (例 PLMH: 空中線電力記号)   #: 付かない
SUF=#
;   ナンバーの形 (9: 数字  A: 英字  ?: 任意、"," で区切って複数)   #: 問わない
NSH=#
;   一覧の確かさ   0: 規約による  1: 推定
MLG=0
;   無効なナンバーの交信   0: 得点無し  1: マルチ無しで得点は数える
IVP=0
;   コンテスト期間 (日本時間 YYYYMMDDhhmm-YYYYMMDDhhmm、部ごとに "," で区切る)
PRD=#
;   参加部門 (部門コード:名称、部門ごとに一行)
CTG=#
;   参加部門種目コード (電子ログの部門、CTG= の一覧から選びます)
Ecc=
[CRT-SET] ---------------------------------------------------------------
;   画面位置   TTP= タイトル行  NOP= 交信番号行  HAP= ハムログ表示行
;              UZP= ユーザテキスト表示行  CMP= ファンクションキー行
;   色   1: 青  2: 赤  3: 紫  4: 緑  5: 水色  6: 黄  7: 白
TTP=
NOP=
MAP=
;   MAN= ニューマルチの表示色   IC0=～IC3= 入力中の欄の色 (文字種類毎)
MAN=
IC0=
IC1=
IC2=
IC3=
;   過去の交信の表示色   HCS= 得点無し  HCE= 重複無し  HCD= 重複
HCS=
HCE=
HCD=
HAP=
UZP=
;   ユーザテキストの表示色 (U1C=～U9C=, U0C=)   EMC= ＥＭＳリストの表示色
U1C=
U2C=
U3C=
U4C=
U5C=
U6C=
U7C=
U8C=
U9C=
U0C=
EMC=
CMP=
;   パレット   PAS= 1: P00=～P15= を設定する  0: 設定しない
;   P00=～P15= 緑・赤・青 各16段階の 16進3桁
PAS=
P00=
P01=
P02=
P03=
P04=
P05=
P06=
P07=
P08=
P09=
P10=
P11=
P12=
P13=
P14=
P15=
[CW-SET] ----------------------------------------------------------------
;   ＣＷ機能   -1: 利用しない  0～10: RS232C (75 × 2^n ﾎﾞｰ)
;              11: ﾌﾟﾘﾝﾀﾎﾟｰﾄ利用CW機能  12: 同 ﾓﾆﾀ音有
RSX=-1
;   起動時ＴＮＣ／プリンタポート初期化文字列、プログラム終了時文字列
RSS=&h03/&h03/mode_cwe/k/
RSE=&h03/&h03/mode_ext/
;   ｵｰﾄﾘﾋﾟｰﾄCQ間隔 (秒、30～600  0: ﾘﾋﾟｰﾄ無)
RSA=0
;   メモリ [V]～[Z]、[F･1]～[F･9] (｢_｣ は空白、!X 自局 !C 相手局 !N 番号)
R0V=807_S
R0W=3ele_Yagi
R0X=JA1ZZZ/1
R0Y=ADRESS
R0Z=NAMAE
R01=CQ|CQ_CQ_CQTEST_DE_!X_TEST_
R02=UR_No.|!C!P_UR!r!N_BK_
R03=QSL_TU_
R04=TU_DE|QSL_TU_DE_!X_TEST_
R05=!C!P?_
R06=DE_!X_
R07=ﾀﾞﾌﾞﾘ|!C!P_QSOB4_TU_
R08=E_E_
R09=Bufｸﾘﾔ|&h03/&h03/k/
;   ＣＷ用ログ   RSF= ファイル名 (#: 作らない)  RSG= 1: タイムスタンプ有り
RSF=
RSG=
;   ＣＷ端末の色   RST= 送信文字  RSR= 受信文字
RST=
RSR=
[CONV-TBL] --------------------------------------------------------------
;   コンテストナンバ -> JCC/JCG 変換テーブル   STRT: 次の行から変換テーブル
;   #: 変換しない (以前のファイルの変換テーブルも解除)
CNV=)";

}  // namespace

setuptemplate setup_template(std::string_view builddate) {
  setuptemplate t;
  // Shift-JIS bytes are screen columns; an ASCII frame stays straight in any editor.
  std::string inner = " ＫＯＢＳＥＴＵＰ  コンテストロガー ＫＯＢ 設定ツール  " + std::string(builddate) + " ";
  if (inner.size() % 2) inner += ' ';
  std::string rule(inner.size(), '-');
  for (std::string line : {std::string(), " +" + rule + "+", " |" + inner + "|", " +" + rule + "+", std::string()})
    t.lines.push_back({false, std::move(line)});
  std::string_view b = body;
  size_t pos = 0;
  while (pos <= b.size()) {
    size_t lf = b.find('\n', pos);
    size_t stop = lf == std::string_view::npos ? b.size() : lf;
    std::string line(b.substr(pos, stop - pos));
    // The source marks comments with ";" for reading; the file has a blank there.
    if (!line.empty() && line[0] == ';') line[0] = ' ';
    t.lines.push_back({false, std::move(line)});
    if (lf == std::string_view::npos) break;
    pos = lf + 1;
  }
  return t;
}

}  // namespace kob
