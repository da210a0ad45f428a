// DOS names on this system: drive letters, "\" inside Shift-JIS, lookup regardless of case, text mode.
#include "platform/dospath.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <map>

#include "platform/testing/fakes.h"
#include "support/tempdir.h"
#include "support/text.h"

namespace kob {
namespace {

using testing::tempdir;
using testing::utf;

TEST(dos_hostpath, names_become_host_paths) {
  testing::mapenv env;
  env.vars["KOB_DRIVE_C"] = "/mnt/c";
  env.vars["KOB_DRIVE_D"] = "/srv/d/";
  struct row { const char* name; std::string dos; std::string host; } rows[] = {
      {"plain", "KOB_LOG.TXT", "KOB_LOG.TXT"},
      {"relative dirs", "LOG\\KOB.TXT", "LOG/KOB.TXT"},
      {"drive with root", "C:\\HAMLOG\\HAMLOG.DBS", "/mnt/c/HAMLOG/HAMLOG.DBS"},
      {"lower-case drive", "c:\\x.txt", "/mnt/c/x.txt"},
      {"drive without root", "C:X.TXT", "/mnt/c/X.TXT"},
      {"drive dir with slash", "D:\\A", "/srv/d/A"},
      {"unset drive", "E:\\HAMLOG\\CALL.NDX", "/HAMLOG/CALL.NDX"},
      {"unset drive, relative", "E:CALL.NDX", "CALL.NDX"},
      {"host path", "/home/op/KOB.CFG", "/home/op/KOB.CFG"},
      // 表 is 0x95 0x5C: its second byte is no directory mark.
      {"yen byte inside kanji", "表\\ソ.TXT", utf(u8"表/ソ.TXT")},
      {"half-width kana", "ｺﾝﾃｽﾄ.CFG", utf(u8"ｺﾝﾃｽﾄ.CFG")},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(dos_hostpath(env, r.dos), r.host);
  }
}

TEST(dos_hostpath, the_locale_names_the_encoding_of_names) {
  testing::mapenv env;
  env.vars["LANG"] = "ja_JP.eucJP";
  EXPECT_EQ(dos_hostpath(env, "表.TXT"), "\xC9\xBD.TXT");
  env.vars["LC_ALL"] = "ja_JP.UTF-8";
  EXPECT_EQ(dos_hostpath(env, "表.TXT"), utf(u8"表.TXT"));
  EXPECT_EQ(dos_fromhost(env, utf(u8"/home/無線/")), "/home/無線/");
  env.vars.erase("LC_ALL");
  EXPECT_EQ(dos_fromhost(env, "/home/\xC9\xBD/"), "/home/表/");
}

TEST(dos_resolve, an_existing_file_is_found_without_regard_to_case) {
  testing::mapenv env;
  tempdir d;
  d.write("Sub/Data/Kob.Cfg", "x");
  d.write("EXACT.TXT", "x");
  d.write("exact.txt", "x");
  struct row { const char* dos; std::string want; } rows[] = {
      {"SUB\\DATA\\KOB.CFG", d.path + "Sub/Data/Kob.Cfg"},
      {"sub/data/kob.cfg", d.path + "Sub/Data/Kob.Cfg"},
      {"EXACT.TXT", d.path + "EXACT.TXT"},
      {"exact.txt", d.path + "exact.txt"},
      {"Exact.Txt", d.path + "EXACT.TXT"},              // the smallest of several
      {"SUB\\NEW.TXT", d.path + "Sub/NEW.TXT"},         // a new file in a found directory
      {"NODIR\\SUB\\X.TXT", d.path + "NODIR/SUB/X.TXT"},  // nothing found: as written
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.dos);
    EXPECT_EQ(dos_resolve(env, d.path + r.dos), r.want);
  }
}

TEST(dos_foundcase, a_name_takes_the_case_of_the_file_found) {
  testing::mapenv env;
  tempdir d;
  env.vars["KOB_DRIVE_A"] = d.path;
  d.write("hamlog/HAMLOG.DBS", "x");
  d.write("op/KobUser.txt", "x");
  d.write(utf(u8"表/ソ.TXT"), "x");
  struct row { const char* name; std::string dos, want; } rows[] = {
      {"found as written", d.path + "op/KobUser.txt", d.path + "op/KobUser.txt"},
      {"every part in another case", d.path + "OP/KOBUSER.TXT", d.path + "op/KobUser.txt"},
      {"a DOS name keeps its drive and marks", "A:\\HAMLOG\\hamlog.dbs", "A:\\hamlog\\HAMLOG.DBS"},
      {"doubled marks", "a:\\\\Hamlog\\HAMLOG.DBS", "a:\\\\hamlog\\HAMLOG.DBS"},
      {"kanji whose second byte is the yen mark", "A:\\表\\ソ.txt", "A:\\表\\ソ.TXT"},
      {"nothing found stays as written", "A:\\NONE\\File.Txt", "A:\\NONE\\File.Txt"},
      {"a new file in a found directory", "A:\\OP\\New.Txt", "A:\\op\\New.Txt"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(dos_foundcase(env, r.dos), r.want);
  }
}

TEST(dos_open, modes_open_or_create_the_file_found) {
  testing::mapenv env;
  tempdir d;
  env.vars["KOB_DRIVE_A"] = d.path;
  d.write("LOG.TXT", "one\r\n");
  {
    dosfile f = dos_open(env, "A:\\log.txt", dosmode::append);
    ASSERT_TRUE(f);
    EXPECT_TRUE(f.write("two\nthree\n"));
    EXPECT_TRUE(f.sync());
  }
  EXPECT_EQ(d.read("LOG.TXT"), "one\r\ntwo\r\nthree\r\n");
  {
    dosfile f = dos_open(env, "A:\\LOG.TXT", dosmode::update);
    ASSERT_TRUE(f);
    EXPECT_TRUE(f.write("ONE"));
  }
  EXPECT_EQ(d.read("LOG.TXT"), "ONE\r\ntwo\r\nthree\r\n");
  {
    dosfile f = dos_open(env, "A:\\NEW.TXT", dosmode::create);
    ASSERT_TRUE(f);
    EXPECT_TRUE(f.write("x"));
    EXPECT_EQ(f.close(), 0);
    EXPECT_FALSE(f);
  }
  EXPECT_EQ(d.read("NEW.TXT"), "x");
  EXPECT_FALSE(dos_open(env, "A:\\MISSING.TXT", dosmode::read));
  EXPECT_FALSE(dos_open(env, "A:\\MISSING.TXT", dosmode::update));
  EXPECT_FALSE(dos_open(env, "", dosmode::read));
}

TEST(dosfile, text_lines_as_dos_text_mode_read_them) {
  struct row {
    const char* name;
    std::string bytes;
    size_t max;
    std::vector<std::string> lines;
  } rows[] = {
      {"CR LF", "ab\r\ncd\r\n", 127, {"ab\n", "cd\n"}},
      {"LF", "ab\ncd", 127, {"ab\n", "cd"}},
      {"lone CR stays", "a\rb\r\n", 127, {"a\rb\n"}},
      {"CR at the end", "ab\r", 127, {"ab\r"}},
      {"0x1A ends the text", std::string("ab\r\n\x1A" "cd\r\n"), 127, {"ab\n"}},
      {"0x1A inside a line", std::string("ab\x1A" "cd\r\n"), 127, {"ab"}},
      {"long line in pieces", "abcdefg\n", 3, {"abc", "def", "g\n"}},
      {"CR LF across a piece", "ab\r\ncd\n", 2, {"ab", "\n", "cd", "\n"}},
      {"empty", "", 127, {}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    tempdir d;
    d.write("T.TXT", r.bytes);
    testing::mapenv env;
    dosfile f = dos_open(env, d.path + "T.TXT", dosmode::read);
    ASSERT_TRUE(f);
    std::vector<std::string> got;
    std::string line;
    while (f.getline(line, r.max)) got.push_back(line);
    EXPECT_EQ(got, r.lines);
    EXPECT_EQ(f.get(), EOF) << "the end stays the end";
  }
}

TEST(dos_progdir, kob_dir_then_the_program_path_then_the_executable) {
  testing::mapenv env;
  EXPECT_EQ(dos_progdir(env, "/opt/kob/bin/kob"), "/opt/kob/bin/");
  EXPECT_EQ(dos_progdir(env, "./kob"), "./");
  char exe[4096];
  ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
  ASSERT_GT(n, 0);
  std::string self(exe, static_cast<size_t>(n));
  EXPECT_EQ(dos_progdir(env, "kob"), self.substr(0, self.rfind('/') + 1));
  env.vars["KOB_DIR"] = "/station";
  EXPECT_EQ(dos_progdir(env, "/opt/kob/bin/kob"), "/station/");
  env.vars["KOB_DIR"] = "/station/";
  EXPECT_EQ(dos_progdir(env, "kob"), "/station/");
}

// An installed program (PREFIX/bin beside PREFIX/share/kob) never takes its own directory: the
// current directory when it holds a KOB.CFG, else the operator's station directory; its data
// files come from the station first, then from share/kob.
TEST(dos_progdir, an_installed_program_keeps_its_station_out_of_the_installation) {
  testing::tempdir t;
  t.write("prefix/bin/kob", "");
  t.write("prefix/share/kob/KOB.HLP", "help");
  t.write("work/KOB.CFG", "HLT=X\r\n");
  std::filesystem::create_directories(t.path + "elsewhere");
  std::string prog = t.path + "prefix/bin/kob";
  EXPECT_EQ(dos_sharedir(t.path + "prefix/bin/"), t.path + "prefix/share/kob/");
  EXPECT_EQ(dos_sharedir(t.path + "prefix/"), "") << "not a bin directory";
  EXPECT_EQ(dos_sharedir(t.path + "work/bin/"), "") << "a bin without share/kob";

  std::filesystem::path was = std::filesystem::current_path();
  struct row {
    const char* name;
    const char* cwd;
    std::map<std::string, std::string> vars;
    std::string progdir, helpdir;
  };
  const row rows[] = {
      {"KOB_DIR first", "work", {{"KOB_DIR", "/station"}, {"HOME", "/home/op"}}, "/station/",
       t.path + "prefix/share/kob/"},
      {"the current directory with its KOB.CFG", "work", {{"HOME", "/home/op"}}, t.path + "work/",
       t.path + "prefix/share/kob/"},
      {"the station directory under HOME", "elsewhere", {{"HOME", "/home/op"}}, "/home/op/.local/share/kob/",
       t.path + "prefix/share/kob/"},
      {"XDG_DATA_HOME before HOME", "elsewhere", {{"HOME", "/home/op"}, {"XDG_DATA_HOME", "/data"}}, "/data/kob/",
       t.path + "prefix/share/kob/"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    std::filesystem::current_path(t.path + r.cwd);
    testing::mapenv env;
    for (const auto& [k, v] : r.vars) env.vars[k] = v;
    EXPECT_EQ(dos_progdir(env, prog), r.progdir);
    EXPECT_EQ(dos_datadir(env, prog, "KOB.HLP"), r.helpdir);
  }
  std::filesystem::current_path(was);
  testing::mapenv env;
  EXPECT_EQ(dos_progdir(env, t.path + "work/kob"), t.path + "work/") << "a build tree keeps its own directory";
}

}  // namespace
}  // namespace kob
