// The log pack: what the packed log and the backup hold, its failures, and a pack killed at each step.
#include "logstore/logpack.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "logfixture.h"

namespace kob {
namespace {

using namespace testing;
namespace fs = std::filesystem;

struct packlog : logstate, logfiles {
  packlog() : logfiles(cfg, log) {}
  std::string backupbytes() const {
    std::ifstream in(dir + "/L.old", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Six contacts, the second and fifth deleted.
  void six() {
    const char* csd[] = {"C", "D", "C", "S", "D", "C"};
    for (int i = 0; i < 6; ++i) add("JA" + std::to_string(i + 1) + "ABC", "7", "CW", "1301M", csd[i]);
  }
  std::string calls(const std::string& bytes) const {
    std::string out;
    for (size_t at = 0; at + 202 <= bytes.size(); at += 202) out += bytes.substr(at, 6) + ",";
    return out;
  }
};
struct packfixture : ::testing::Test, packlog {};

TEST(logpack_names, the_work_and_backup_names_replace_the_extension) {
  struct row {
    const char* log;
    const char* work;
    const char* backup;
  } rows[] = {
      {"KOB_LOG.TXT", "KOB_LOG.$H$", "KOB_LOG.old"},
      {"C:\\LOG\\KOB.TXT", "C:\\LOG\\KOB.$H$", "C:\\LOG\\KOB.old"},
      {"/srv/contest.d/LOG", "/srv/contest.d/LOG.$H$", "/srv/contest.d/LOG.old"},
  };
  for (const row& rw : rows) {
    SCOPED_TRACE(rw.log);
    EXPECT_EQ(logpack_name(rw.log, "$H$"), rw.work);
    EXPECT_EQ(logpack_name(rw.log, "old"), rw.backup);
  }
}

TEST_F(packfixture, deleted_records_go_and_the_old_log_is_the_backup) {
  six();
  std::string before = filebytes();
  packresult r = logpack(log, cfg);
  ASSERT_EQ(r.status, packresult::done);
  EXPECT_EQ(r.kept, 4);
  EXPECT_EQ(calls(filebytes()), "JA1ABC,JA3ABC,JA4ABC,JA6ABC,");
  EXPECT_EQ(filebytes().substr(202, 202), before.substr(2 * 202, 202));  // records move whole
  EXPECT_EQ(backupbytes(), before);
  EXPECT_FALSE(r.backup_deleted);
  EXPECT_TRUE(r.backup_made);
  EXPECT_FALSE(fs::exists(dir + "/L.$H$"));
  // The packed log loads with the records renumbered.
  ASSERT_TRUE(logreread(log, cfg).ok());
  EXPECT_EQ(log.logcount, 4);
  EXPECT_EQ(log.dupetable[1].recno(), 2);
}

TEST_F(packfixture, a_log_without_deleted_records_is_rewritten_and_a_second_pack_replaces_the_backup) {
  add("JA1ABC", "7", "CW");
  add("JA2ABC", "14", "CW");
  std::string first = filebytes();
  packresult r = logpack(log, cfg);
  ASSERT_EQ(r.status, packresult::done);
  EXPECT_EQ(filebytes(), first);
  EXPECT_EQ(backupbytes(), first);
  add("JA3ABC", "7", "CW", "1301M", "D");
  std::string second = filebytes();
  r = logpack(log, cfg);
  ASSERT_EQ(r.status, packresult::done);
  EXPECT_TRUE(r.backup_deleted);
  EXPECT_EQ(backupbytes(), second);
  EXPECT_EQ(filebytes(), first);
}

TEST_F(packfixture, failures_leave_the_log_as_it_was) {
  struct row {
    const char* name;
    std::function<void(packlog&)> spoil;
    int status;
  } rows[] = {
      {"no log", [](packlog& f) { fs::remove(f.logcfg.hlt); }, packresult::noopen},
      {"the log is a directory",
       [](packlog& f) {
         f.logcfg.hlt = f.dir + "/D";
         fs::create_directory(f.dir + "/D");
       },
       packresult::noopen},
      {"the work name is taken", [](packlog& f) { fs::create_directory(f.dir + "/L.$H$"); }, packresult::nowork},
  };
  for (const row& rw : rows) {
    SCOPED_TRACE(rw.name);
    packlog f;
    f.six();
    std::string before = f.filebytes();
    rw.spoil(f);
    packresult r = logpack(f.log, f.cfg);
    EXPECT_EQ(r.status, rw.status);
    if (fs::is_regular_file(f.logcfg.hlt)) {
      EXPECT_EQ(f.filebytes(), before);
    }
  }
}

// A pack killed at each of its steps leaves a log under its own name that loads with every
// record not deleted; a later pack finishes the work.
TEST_F(packfixture, a_pack_killed_at_any_step_leaves_a_whole_log) {
  for (packstep step : {packstep::written, packstep::synced, packstep::backup_deleted, packstep::backup_made,
                        packstep::renamed}) {
    for (bool old_backup : {false, true}) {
      SCOPED_TRACE(std::to_string(static_cast<int>(step)) + (old_backup ? " with a backup" : ""));
      packlog f;
      f.six();
      if (old_backup) {
        std::ofstream(f.dir + "/L.old", std::ios::binary) << "an older backup";
      }
      pid_t child = ::fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        (void)logpack(f.log, f.cfg, [step](packstep s) {
          if (s == step) ::kill(::getpid(), SIGKILL);
        });
        ::_exit(3);
      }
      int status = 0;
      ASSERT_EQ(::waitpid(child, &status, 0), child);
      ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
      std::string now = f.filebytes();
      ASSERT_EQ(now.size() % 202, 0u);
      std::string live;
      for (size_t at = 0; at < now.size(); at += 202)
        if (now[at + 146] != 'D') live += now.substr(at, 6) + ",";
      EXPECT_EQ(live, "JA1ABC,JA3ABC,JA4ABC,JA6ABC,");
      ASSERT_TRUE(logreread(f.log, f.cfg).ok());
      packresult again = logpack(f.log, f.cfg);
      EXPECT_EQ(again.status, packresult::done);
      EXPECT_EQ(f.calls(f.filebytes()), "JA1ABC,JA3ABC,JA4ABC,JA6ABC,");
    }
  }
}

}  // namespace
}  // namespace kob
