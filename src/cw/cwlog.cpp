// The CW log file: DOS text lines, one stamp a minute.
#include "cw/cwlog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "term/conout.h"

namespace kob {
namespace {

// The file a name means, opened for appending without waiting; only a plain file is kept.
dosfile open_plain(const environment& env, const std::string& name) {
  std::string path = dos_resolve(env, name);
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return {};
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return {};
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  FILE* fp = fdopen(fd, "ab");
  if (!fp) {
    ::close(fd);
    return {};
  }
  return dosfile(fp);
}

void put(cwlog& log, std::string_view text) {
  if (!log.file) return;
  // Written through at once: the log is complete whenever the program ends.
  log.file.write(text);
  std::fflush(log.file.fp());
}

// A file with text in it that lies in none of the directories.
bool foreign_place(const std::string& path, const std::vector<std::string>& dirs) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0) return false;
  return std::none_of(dirs.begin(), dirs.end(),
                      [&path](const std::string& d) { return !d.empty() && path_within(path, d); });
}

}  // namespace

bool cwlog_open(cwlog& log, const cfgdata& cfg, machine& m, const std::vector<std::string>& dirs) {
  if (!cw_on(cfg) || cfg.rsf.empty() || cfg.rsf[0] == '#') return true;
  conprintf(m, "RSF=\x1b[36m%s\x1b[m をｵｰﾌﾟﾝします。\n", cfg.rsf.c_str());
  if (foreign_place(dos_resolve(m.env, cfg.rsf), dirs)) {
    m.con.write("   局とログのディレクトリの外の既存ファイルです。RS232C用ﾛｸﾞは、作成出来ません。\n");
    return false;
  }
  log.file = open_plain(m.env, cfg.rsf);
  if (!log.file) m.con.write("   ｵｰﾌﾟﾝ失敗。RS232C用ﾛｸﾞは、作成出来ません。\n");
  return static_cast<bool>(log.file);
}

void cwlog_putc(cwlog& log, uint8_t byte) {
  bool after_cr = log.cr;
  log.cr = byte == '\r';
  if (byte == '\r' || (byte == '\n' && !after_cr)) {
    put(log, "\n");
  } else if (byte != '\n') {
    char c = static_cast<char>(byte);
    put(log, std::string_view(&c, 1));
  }
}

void cwlog_stamp(cwlog& log, const cfgdata& cfg, const calendar& now) {
  if (!log.file || cfg.rsg != 1) return;
  char text[48];
  std::snprintf(text, sizeof text, "\n[%02u/%02u/%02u %02u:%02u]\n", static_cast<unsigned>(now.year) % 100,
                static_cast<unsigned>(now.month) % 100, static_cast<unsigned>(now.day) % 100,
                static_cast<unsigned>(now.hour) % 100, static_cast<unsigned>(now.minute) % 100);
  put(log, text);
  log.cr = false;
}

}  // namespace kob
