// The commands of the command line that run without the terminal, and the text of "kob --help".
#include "logger/cmdline.h"

#include <cstdio>
#include <cstring>
#include <iterator>

#include "cfg/cfgkeys.h"
#include "frame/version.h"
#include "logger/exportwire.h"
#include "logger/histwire.h"
#include "logger/reindexwire.h"
#include "platform/sjis.h"

namespace kob {
namespace {

// The text of this file is written to a UTF-8 shell: it is kept out of the Shift-JIS literals by
// u8 strings read as bytes.
#define KOB_UTF8(s) reinterpret_cast<const char*>(u8##s)

// Finds which command the arguments ask for, and prints the help, the key list and the version.
// One table serves both purposes: cli_asked compares the arguments with its words and hands back
// the matching row, whose run function is left to the caller, while help_main prints the usage of
// the same rows in the same order. A new row therefore shows up in the help by itself. Nothing
// here changes the table, and the three printing functions write to standard output and return 0.
const clicommand commands[] = {
    {"--export", export_main,
     KOB_UTF8("kob --export adif|adx|cabrillo|csv|r2 [-o FILE] [--rmks2 contest|empty|=TEXT] [CFG...]\n"
              "      ログを書き出す / write the log for other programs (status 0: the file's name)")},
    {"--hamlog-reindex", reindex_main,
     KOB_UTF8("kob --hamlog-reindex [CFG...]\n"
              "      ハムログの索引 CALL.NDX を HAMLOG.DBS から再構築 / rebuild HAMLOG's call-sign index")},
    {"--check", check_main,
     KOB_UTF8("kob --check [FILE] [CFG...]\n"
              "      電子ログを送る前に点検 (既定: ログと同じ名前の .R2) / check an electronic log before\n"
              "      sending it: one line per finding, status 0 when it can be sent, 1 when not")},
    {"--callhistory", callhistory_main,
     KOB_UTF8("kob --callhistory [-o FILE] [CFG...]\n"
              "      次のコンテストのコール履歴 (既定: CHF= か ログの横の KOBHIST.CSV) / write the\n"
              "      call-history CSV (Call,Name,Exch1,Remarks) from this contest's log")},
    {"--help", help_main, KOB_UTF8("kob --help       この説明 / this text")},
    {"--help-keys", helpkeys_main, KOB_UTF8("kob --help-keys  設定ファイルのキーの一覧 / every key of the configuration files")},
    {"--version", version_main, KOB_UTF8("kob --version    版数 / the version")},
};

// Unlike the commands, the switches and environment variables are listed by hand, so a new one has
// to be added here. The macro puts u8 on the first piece only; the pieces after it take that
// encoding when the compiler joins adjacent literals.
const char* const help_rest = KOB_UTF8(
    "\n"
    "kob [/NGC] [/GRPH] [/CTRL] [CFG...]\n"
    "      コンテストロガーを端末 (80x25 以上, UTF-8) で起動 / start the logger in the terminal\n"
    "  /NGC   表示確認をしない / skip the display check\n"
    "  /GRPH  版数の表示 / show the version banner\n"
    "  /CTRL  起動時の CTRL (前回の画面を捨てる) / CTRL held at start: discard the saved pages\n"
    "  CFG    追加の設定ファイル / further configuration files\n"
    "\n"
    "環境変数 / environment:\n"
    "  KOB_DIR          局のディレクトリ (KOB.CFG) / the station directory\n"
    "  KOB_RIG          無線機: rigctld の host:port か 機種,デバイス,速度 / the radio (Hamlib)\n"
    "  KOB_SERIAL       CW の RS-232C (既定 /dev/ttyS0, rig: 無線機のキーヤー) / the CW serial port\n"
    "  KOB_CWKEYER      CW キーヤー (winkeyer:/dev/ttyUSB0, cwdaemon:host:port) / the CW keyer\n"
    "  KOB_PTT          送信切替 (/dev/ttyUSB1:RTS, rig; ,前,後 ms) / the transmitter's PTT\n"
    "  KOB_VOICE        音声メモリ VOICE1.WAV-VOICE9.WAV のフォルダ / the voice memories\n"
    "  KOB_KEYLINE      キーイング線 (/dev/parport0, /dev/ttyUSB0:DTR, none) / the keying line\n"
    "  KOB_TONE         側音の高さ Hz (200-2000, 既定 700) / the side tone's pitch\n"
    "  KOB_TZ           時刻の地域 (既定 日本標準時) / the time zone of the records\n"
    "  KOB_SCP          スーパーチェックの MASTER.SCP (SCP= に優先) / the super check's list\n"
    "  KOB_DRIVE_X      DOS のドライブ X: / the directory of DOS drive X:\n"
    "  KOB_NET KOB_STATION KOB_CONTEST KOB_NET_USER KOB_NET_PASSFILE KOB_NET_CAFILE\n"
    "                   マルチオペのネットワーク (MQTT) / the multi-operator network\n"
    "  PC9801 PRTDEV    プリンタ / the printer\n"
    "\n"
    "終了コード / exit status: 0 正常 / success, 1 エラー / an error (the message says which)\n"
    "詳しくは man kob / see kob(1)\n");

}  // namespace

const clicommand* cli_asked(int argc, char** argv) {
  // The arguments are the outer loop, so the earliest matching word on the line wins, not the
  // earliest row: "kob --version --help" prints the version. Words must match whole, which keeps
  // "--help" and "--help-keys" apart, and a command may follow other arguments, as in "kob A.CFG
  // --check". The pointer returned leads into the static table and stays valid.
  for (int i = 1; i < argc; ++i)
    for (const clicommand& c : commands)
      if (c.word == argv[i]) return &c;
  return nullptr;
}

int help_main(int, char**) {
  std::fputs(KOB_UTF8("KOB ハムログユーザーのためのコンテストロガー / a contest logger for HAMLOG users\n\n"),
             stdout);
  for (const clicommand& c : commands) {
    // A string_view promises no terminating zero, so the length is given.
    std::fwrite(c.usage.data(), 1, c.usage.size(), stdout);
    std::fputc('\n', stdout);
  }
  std::fputs(help_rest, stdout);
  return 0;
}

int helpkeys_main(int, char**) {
  std::fputs(KOB_UTF8("設定ファイル (KOB.CFG, KOBEMAIL.CFG, ...) のキー / the keys of the configuration files:\n"
                      "a key line is the key and its value, such as TTP=1; a value out of range takes the \"else\" one.\n\n"),
             stdout);
  // The key help comes as Shift-JIS, unlike the u8 heading above, and is converted before it
  // reaches the shell.
  std::fputs(sjis_to_utf8(cfg_keyhelp()).c_str(), stdout);
  return 0;
}

int version_main(int, char**) {
  std::printf("kob %s\n", kob_version);
  return 0;
}

}  // namespace kob
