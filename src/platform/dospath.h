// Files by DOS names: drive letters and "\" mapped, names found regardless of case, DOS text mode.
#pragma once
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/devices.h"

namespace kob {

// An open file; closed when the handle goes. Text reading and writing work as DOS text mode did:
// CR LF reads as LF, a 0x1A byte ends the text, LF writes as CR LF.
class dosfile {
 public:
  dosfile() = default;
  explicit dosfile(FILE* fp) : fp_(fp) {}
  dosfile(dosfile&& o) noexcept : fp_(o.fp_), ended_(o.ended_) { o.fp_ = nullptr; }
  dosfile& operator=(dosfile&& o) noexcept;
  dosfile(const dosfile&) = delete;
  dosfile& operator=(const dosfile&) = delete;
  ~dosfile() { close(); }

  explicit operator bool() const { return fp_ != nullptr; }
  FILE* fp() const { return fp_; }
  // 0, or -1 when closing (flushing) failed.
  int close();

  // One byte of text, or EOF at the end of the file or at a 0x1A byte (and after them).
  int get();
  // The next line, as the C library's fgets reads it: at most max bytes, ending after the LF
  // when one comes within them (a longer line comes as several). False at the end of the text.
  bool getline(std::string& line, size_t max);
  // Writes text with each LF as CR LF; false when not everything was written.
  bool write(std::string_view text);
  // Flushes and syncs to the disk; false on failure.
  bool sync();

 private:
  FILE* fp_ = nullptr;
  bool ended_ = false;
};

enum class dosmode { read, append, update, create };  // "rb", "ab", "r+b", "wb"

// The host path of a DOS name, not looked up: "\" (never the second byte of a double-byte
// character) becomes "/", a drive letter X: the directory $KOB_DRIVE_X (dropped when that is
// unset), and Shift-JIS bytes the encoding of the locale (LC_ALL, LC_CTYPE, LANG; UTF-8 unless
// they name another).
std::string dos_hostpath(const environment& env, std::string_view dosname);
// The host path of the file a DOS name means: each part that does not exist as written is
// matched without regard to case of the letters A-Z; parts that match nothing stay as written.
std::string dos_resolve(const environment& env, std::string_view dosname);
// The DOS name with each part that dos_resolve found without regard to case spelled as it is on
// the disk; the drive, the separators and the parts found as written stay as they are.
std::string dos_foundcase(const environment& env, std::string_view dosname);
// Opens the file a DOS name means (through file_open: never waiting, only a plain file); a null
// handle when it cannot be opened.
dosfile dos_open(const environment& env, std::string_view dosname, dosmode mode);

// A host path (a command-line word, a directory of the system) as a name for dos_open: the
// locale's bytes become Shift-JIS where they can.
std::string dos_fromhost(const environment& env, std::string_view hostpath);

// Whether the host path lies inside the host directory dir or a directory below it, both taken
// with their links followed and "." and ".." resolved (a part that does not exist yet by its name).
bool path_within(const std::string& path, const std::string& dir);

// The directory of the program file itself, with a trailing "/": that of the program path, else
// (a bare command name) that of the running executable.
std::string dos_exedir(std::string_view progpath);
// The installed data directory PREFIX/share/kob/ of a program in PREFIX/bin/, or "" when the
// program does not stand in such an installation (a build tree, a station directory).
std::string dos_sharedir(std::string_view exedir);
// The operator's own station directory of an installed program: $XDG_DATA_HOME/kob/, else
// $HOME/.local/share/kob/ ("" when neither is set).
std::string dos_stationdir(const environment& env);
// The program directory with a trailing "/", as a name for dos_open: $KOB_DIR when set; else the
// program's own directory, unless the program is installed: then the current directory when it
// holds a KOB.CFG, else the station directory. An installed program never takes its own
// directory, so nothing is ever written into the installation.
std::string dos_progdir(const environment& env, std::string_view progpath);
// The directory (with "/", as a name for dos_open) that holds a data file the program reads
// (KOB.HLP, KOBSETUP.DAT): the program directory when the file is there, else the installed
// data directory when it is there, else the program directory.
std::string dos_datadir(const environment& env, std::string_view progpath, std::string_view name);

}  // namespace kob
