// The append cut short: a write that fails half way, and the program killed at any moment. The
// operator's station log can always be had back whole from the copies.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "hamappend/appendfixture.h"
#include "hamappend/hamdb.h"

namespace kob::testing {
namespace {

namespace fs = std::filesystem;

// Runs the append in a child process; prepare runs there first. The child's exit status.
int append_in_child(appendfixture& f, const std::function<void()>& prepare, pid_t* started = nullptr) {
  pid_t pid = fork();
  if (pid == 0) {
    prepare();
    int status = f.append(hamrm2::contest);
    std::ofstream(f.dir.path + "message.txt") << f.out.message;
    _exit(status < 0 ? 0 : status);
  }
  if (started) {
    *started = pid;
    return 0;
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(hamlog_append_cut, AWriteFailingAfterTheTenthRecord) {
  appendfixture f(3000);
  f.log(contest_log(40));
  // The files may grow by ten records and part of the eleventh; then writes fail (a full disk).
  rlim_t limit = f.dbs.size() + 10 * hamrec::size + 20;
  int status = append_in_child(f, [limit] {
    signal(SIGXFSZ, SIG_IGN);
    rlimit r{limit, limit};
    setrlimit(RLIMIT_FSIZE, &r);
  });
  EXPECT_EQ(status, 1);
  std::string message = f.dir.read("message.txt");
  EXPECT_EQ(message.substr(0, message.find('\n') + 1),
            "[" + f.cfg.has + "] & [" + f.cfg.har + "] append Error.  (22)\n");
  EXPECT_NE(message.find("HAMLOG.BKS"), std::string::npos) << "the message names the copies";

  EXPECT_EQ(f.dir.read("HAMLOG.BKS"), f.dbs);
  EXPECT_EQ(f.dir.read("HAMLOG.BKR"), f.dbr);
  std::string dbs = f.dir.read("HAMLOG.DBS");
  EXPECT_EQ(dbs.substr(0, dbshdr::size), f.dbs.substr(0, dbshdr::size))
      << "the header keeps its date and count";
  size_t end = f.dbs.size() - 1;
  for (int n = 0; n < 10; ++n) EXPECT_EQ(dbs.substr(end + n * hamrec::size, 4), " JH1") << n;
  hamdb db;
  EXPECT_EQ(hamdb_open(db, f.cfg.has, f.cfg.har), hamerr::mismatch)
      << "a later append refuses the half-appended file instead of copying it over the copies";
}

TEST(hamlog_append_cut, ACopyCutShortLeavesNoWorkFileAndNothingChanged) {
  appendfixture f(3000);
  f.log(contest_log(5));
  // The room check passes (the disk seems to have room); then the copy of HAMLOG.DBS cannot be
  // written whole, through the program's own handling of the file-size limit.
  rlim_t limit = f.dbs.size() / 2;
  int status = append_in_child(f, [limit] {
    file_limit_as_error();
    rlimit r{limit, limit};
    setrlimit(RLIMIT_FSIZE, &r);
  });
  EXPECT_EQ(status, 1);
  std::string message = f.dir.read("message.txt");
  EXPECT_EQ(message.substr(0, message.find('\n') + 1),
            "[" + f.cfg.has + "] & [" + f.cfg.har + "] append Error.  (24)\n");
  EXPECT_FALSE(fs::exists(f.dir.path + "HAMLOG.BKS$"));
  EXPECT_FALSE(fs::exists(f.dir.path + "HAMLOG.BKR$"));
  EXPECT_EQ(f.dir.read("HAMLOG.DBS"), f.dbs);
  EXPECT_EQ(f.dir.read("HAMLOG.DBR"), f.dbr);
}

// The room the copies and records need, against what the disks have: one disk for both files,
// or two; the test says what each has.
TEST(hamlog_append_room, TheCopiesAndRecordsMustFitBeforeAnythingIsWritten) {
  struct row {
    const char* name;
    uint64_t dbs_free, dbr_free;
    bool one_disk;
    bool refused;
  } rows[] = {
      {"room to spare", 1 << 20, 1 << 20, true, false},
      {"one disk: the copies fit, the records not", 0, 0, true, true},
      {"two disks, the text file's full", 1 << 20, 10, false, true},
      {"two disks, each with room", 1 << 20, 1 << 20, false, false},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    appendfixture f(3000);
    f.log(contest_log(5));
    uint64_t copies = f.dbs.size() + f.dbr.size();
    f.link.room = [&](const std::string& path) -> std::optional<fsroom> {
      bool text = path.ends_with(".DBR");
      if (r.one_disk) return fsroom{copies + (r.refused ? 100 : r.dbs_free), 1};
      return fsroom{(text ? f.dbr.size() + r.dbr_free : f.dbs.size() + r.dbs_free), text ? 2u : 1u};
    };
    int status = append_in_child(f, [] {});
    std::string message = f.dir.read("message.txt");
    if (r.refused) {
      EXPECT_EQ(status, 1);
      EXPECT_NE(message.find("append Error.  (25)"), std::string::npos) << message;
      EXPECT_EQ(f.dir.read("HAMLOG.DBS"), f.dbs);
      EXPECT_EQ(f.dir.read("HAMLOG.DBR"), f.dbr);
      EXPECT_FALSE(fs::exists(f.dir.path + "HAMLOG.BKS"));
    } else {
      EXPECT_EQ(status, 0) << message;
      EXPECT_EQ(f.dir.read("HAMLOG.BKS"), f.dbs);
    }
  }
}

// What a kill may leave: the copies, where they exist, whole; a file written only once both
// copies are whole. True when the kill fell inside the append (records written, header not yet).
bool check_after_kill(appendfixture& f) {
  std::string dbs = f.dir.read("HAMLOG.DBS"), dbr = f.dir.read("HAMLOG.DBR");
  bool bks = fs::exists(f.dir.path + "HAMLOG.BKS"), bkr = fs::exists(f.dir.path + "HAMLOG.BKR");
  if (bks) {
    EXPECT_EQ(f.dir.read("HAMLOG.BKS"), f.dbs);
  }
  if (bkr) {
    EXPECT_EQ(f.dir.read("HAMLOG.BKR"), f.dbr);
  }
  if (dbs == f.dbs && dbr == f.dbr) return false;
  EXPECT_TRUE(bks && bkr) << "a file was written before both copies were whole";
  return dbs.substr(0, dbshdr::size) == f.dbs.substr(0, dbshdr::size) && dbs.size() > f.dbs.size();
}

TEST(hamlog_append_cut, KilledAtAnyMomentTheFilesOrTheCopiesAreWhole) {
  for (int delay_us : {0, 300, 1000, 2000, 4000, 7000, 10000, 15000, 25000, 40000}) {
    SCOPED_TRACE(delay_us);
    appendfixture f(3000);
    f.log(contest_log(4000));
    pid_t pid;
    append_in_child(f, [] {}, &pid);
    std::this_thread::sleep_for(std::chrono::microseconds(delay_us));
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    check_after_kill(f);
  }
}

TEST(hamlog_append_cut, KilledWhileRecordsAreWritten) {
  // Killed as soon as HAMLOG.DBS grows: the records are going in, the header is not yet written.
  bool inside = false;
  for (int attempt = 0; attempt < 5 && !inside; ++attempt) {
    SCOPED_TRACE(attempt);
    appendfixture f(3000);
    f.log(contest_log(4000));
    pid_t pid;
    append_in_child(f, [] {}, &pid);
    bool ended = false;
    while (!ended && fs::file_size(f.cfg.has) <= f.dbs.size()) {
      ended = waitpid(pid, nullptr, WNOHANG) == pid;
      std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    if (!ended) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    inside = check_after_kill(f);
  }
  EXPECT_TRUE(inside) << "no kill fell inside the append";
}

}  // namespace
}  // namespace kob::testing
