// The operator's own station directory of an installed logger, made on its first start.
#include "logger/station.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/dospath.h"

namespace kob {
namespace {

// Written to the shell before any terminal set-up: UTF-8 of its own.
#define KOB_UTF8(s) reinterpret_cast<const char*>(u8##s)

bool isdir(const std::string& p) {
  struct stat st;
  return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// mkdir -p, the last level private to the operator.
bool makedirs(const std::string& dir) {
  for (size_t i = 1; i <= dir.size(); ++i) {
    if (i < dir.size() && dir[i] != '/') continue;
    std::string part = dir.substr(0, i);
    if (part.empty() || isdir(part)) continue;
    if (::mkdir(part.c_str(), i >= dir.size() - 1 ? 0700 : 0755) != 0 && errno != EEXIST) return false;
  }
  return isdir(dir);
}

void say(const std::string& text) { std::fputs(text.c_str(), stderr); }

}  // namespace

stationready station_prepare(const environment& env, std::string_view progpath,
                             int (*runsetup)(const std::string&, const std::string&)) {
  if (auto d = env.get("KOB_DIR"); d && !d->empty()) return {};
  std::string exedir = dos_exedir(progpath);
  if (dos_sharedir(exedir).empty()) return {};
  std::string station = dos_stationdir(env);
  if (station.empty() || dos_progdir(env, progpath) != dos_fromhost(env, station)) return {};
  if (!makedirs(station)) {
    say(KOB_UTF8("KOB: 局のディレクトリ ") + station + KOB_UTF8(" を作れません / cannot make the station directory: ") +
        std::strerror(errno) + "\n");
    return {false, 1};
  }
  auto hascfg = [&] { return ::access(dos_resolve(env, dos_fromhost(env, station) + "KOB.CFG").c_str(), F_OK) == 0; };
  if (hascfg()) return {};
  std::string setup = exedir + "kobsetup";
  std::string how = KOB_UTF8("KOB: 局のディレクトリ ") + station +
                    KOB_UTF8(" に KOB.CFG がありません。kobsetup で作って下さい\n"
                             "     (KOB.CFG of the station is missing: run kobsetup to write it,\n"
                             "      or start kob in a directory that holds a KOB.CFG, or set KOB_DIR)\n");
  if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) {
    say(how);
    return {false, 1};
  }
  say(KOB_UTF8("KOB: 局のディレクトリ ") + station +
      KOB_UTF8(" を用意しました。kobsetup で KOB.CFG を作ります。\n"
               "     (the station directory is ready; kobsetup writes its KOB.CFG now)\n"));
  int status = runsetup(setup, station);
  if (hascfg()) return {};
  if (status < 0) say(setup + KOB_UTF8(" を起動できません / cannot start kobsetup\n"));
  say(how);
  return {false, 1};
}

int station_runsetup(const std::string& path, const std::string& station) {
  pid_t pid = ::fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    ::setenv("KOB_DIR", station.c_str(), 1);
    ::execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int st = 0;
  while (::waitpid(pid, &st, 0) < 0)
    if (errno != EINTR) return -1;
  if (WIFEXITED(st) && WEXITSTATUS(st) == 127) return -1;
  return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

}  // namespace kob
