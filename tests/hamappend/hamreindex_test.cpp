// CALL.NDX rebuilt after the append: the new contacts found at once, the old index kept beside it,
// nothing written for a database that cannot be indexed, and a whole index under its name
// whenever the program is killed.
#include "hamappend/hamreindex.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

#include "hamappend/appendfixture.h"
#include "lookup/ndx.h"
#include "support/text.h"

namespace kob::testing {
namespace {

namespace fs = std::filesystem;

// The index the fixture writer makes for the records of the database as it stands.
std::string fixture_index(const std::string& dbs) {
  // dbs must hold a whole header and as many records as it counts: the count comes from the
  // header, not from the length of the string.
  dbsheader h = dbsheader_read(reinterpret_cast<const uint8_t*>(dbs.data()));
  std::vector<stationfiles::ndxkey> keys;
  // Records are numbered from 1, and that number is what the index stores beside the six bytes of
  // the call field.
  for (uint32_t n = 1; n <= h.count; ++n)
    keys.push_back({dbs.substr(dbs_offset(h, n) + hamrec::call, 6), static_cast<int32_t>(n)});
  return stationfiles::ndx_image(keys);
}

// Record numbers the index on disk gives for a call. An index that cannot be opened gives an empty
// list, just as an unknown call does; ndx_close runs in both cases.
std::vector<int32_t> lookup(appendfixture& f, std::string_view call) {
  ndxreader x;
  std::vector<int32_t> found;
  if (ndx_open(x, f.tm.env, f.cfg.han) == 0) ndx_find(x, call, found, 100);
  ndx_close(x);
  return found;
}

TEST(ham_reindex, after_the_append_the_new_contacts_are_found) {
  appendfixture f(3000);
  // Taken before the append, which leaves CALL.NDX alone; the rebuild must later keep these bytes
  // as CALL.BKN.
  const std::string oldndx = f.dir.read("CALL.NDX");
  EXPECT_TRUE(lookup(f, "JH1AAB").empty());
  f.log(contest_log(40));
  // -1 means the append returned instead of ending the run, so the rebuild can follow in the same
  // process.
  ASSERT_EQ(f.append(hamrm2::contest), -1);
  const std::string dbs = f.dir.read("HAMLOG.DBS"), dbr = f.dir.read("HAMLOG.DBR");

  reindexresult r = ham_reindex(f.tm.env, f.cfg.has, f.cfg.han, 0);
  ASSERT_TRUE(r.ok) << show(r.message);
  EXPECT_EQ(r.count, 3040u);
  EXPECT_EQ(r.message, "[" + f.cfg.han + "] を再構築しました (3040 件)。\n元の索引は [" + f.dir.path + "CALL.BKN] にあります。");
  // contest_log's second contact is JH1AAB; after 3000 earlier records it becomes number 3002.
  // JA1AAA, the first of the station log, stays number 1.
  EXPECT_EQ(lookup(f, "JH1AAB"), std::vector<int32_t>{3002});
  EXPECT_EQ(lookup(f, "JA1AAA"), std::vector<int32_t>{1});
  EXPECT_TRUE(f.dir.read("CALL.NDX") == fixture_index(dbs)) << "the fixture writer's index of the same records";
  EXPECT_TRUE(f.dir.read("CALL.BKN") == oldndx);
  EXPECT_TRUE(f.dir.read("HAMLOG.DBS") == dbs && f.dir.read("HAMLOG.DBR") == dbr) << "the database is only read";
  // The names ending in $ are work files; a finished rebuild leaves neither behind.
  EXPECT_FALSE(fs::exists(f.dir.path + "CALL.NDX$"));
  EXPECT_FALSE(fs::exists(f.dir.path + "CALL.BKN$"));
  // Once more over an index that is already whole: the same bytes.
  ASSERT_TRUE(ham_reindex(f.tm.env, f.cfg.has, f.cfg.han, 0).ok);
  EXPECT_TRUE(f.dir.read("CALL.NDX") == fixture_index(dbs));
}

TEST(ham_reindex, refused_or_failed_the_old_index_stays) {
  // One way to spoil the files, and the part of the message that must name it. The rows follow the
  // order of the work: database and old index are examined first, then the backup is made, then
  // the new index is written, so only the last row leaves a backup.
  struct row {
    const char* name;
    std::function<void(appendfixture&)> spoil;
    std::string says;
    bool backup;  // the copy of the old index was made before the failure
  };
  const row rows[] = {
      {"records cut short", [](appendfixture& f) { f.dir.write("HAMLOG.DBS", f.dbs.substr(0, f.dbs.size() - 20)); },
       "のレコード数とファイルの大きさが合いません。", false},
      {"not a HAMLOG file", [](appendfixture& f) { f.dir.write("HAMLOG.DBS", "X" + f.dbs.substr(1)); },
       "はハムログのファイルではありません。", false},
      {"no database", [](appendfixture& f) { fs::remove(f.cfg.has); }, "を読めません。", false},
      {"no index", [](appendfixture& f) { fs::remove(f.cfg.han); }, "今の索引を読めません。", false},
      {"an index header the lookup does not take", [](appendfixture& f) { f.dir.write("CALL.NDX", std::string(600, '\0')); },
       "今の索引の形式が分かりません。HAMLOG で再構築して下さい。", false},
      {"an index of other keys",
       [](appendfixture& f) {
         // Keys 7K1001 to 7K4000: six characters, in rising order and with valid record numbers,
         // so the index is well formed and differs from the database just in its calls.
         std::vector<stationfiles::ndxkey> keys;
         for (int n = 1; n <= 3000; ++n) keys.push_back({"7K" + std::to_string(1000 + n), n});
         f.dir.write("CALL.NDX", stationfiles::ndx_image(keys));
       },
       "今の索引のキーが呼出符号欄と合いません。", false},
      {"the backup name is taken by a directory", [](appendfixture& f) { fs::create_directory(f.dir.path + "CALL.BKN"); },
       "控え [", false},
      {"the work name is taken by a directory", [](appendfixture& f) { fs::create_directory(f.dir.path + "CALL.NDX$"); },
       "新しい索引を書けません", true},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    appendfixture f(3000);
    r.spoil(f);
    // Read after the spoiling: the rebuild has to leave the files as it found them, damaged or
    // not.
    const std::string dbs = f.dir.read("HAMLOG.DBS"), dbr = f.dir.read("HAMLOG.DBR"), ndx = f.dir.read("CALL.NDX");
    reindexresult got = ham_reindex(f.tm.env, f.cfg.has, f.cfg.han, 0);
    EXPECT_FALSE(got.ok);
    // The 2 is for the brackets around the index path, which opens every one of these messages.
    EXPECT_EQ(got.message.substr(0, f.cfg.han.size() + 2), "[" + f.cfg.han + "]");
    EXPECT_NE(got.message.find(r.says), std::string::npos) << show(got.message);
    EXPECT_NE(got.message.find("元の索引はそのままです。"), std::string::npos) << show(got.message);
    EXPECT_TRUE(f.dir.read("CALL.NDX") == ndx);
    EXPECT_TRUE(f.dir.read("HAMLOG.DBS") == dbs && f.dir.read("HAMLOG.DBR") == dbr);
    // is_regular_file and not exists, because two rows put a directory under the backup or work
    // name, and that directory may stay.
    EXPECT_EQ(fs::is_regular_file(f.dir.path + "CALL.BKN"), r.backup);
    EXPECT_FALSE(fs::is_regular_file(f.dir.path + "CALL.NDX$"));
  }
}

// A new index that does not read back whole (a disk that wrote wrong) is never renamed over.
TEST(ham_reindex, the_walk_of_the_new_file_decides) {
  appendfixture f(3000);
  f.log(contest_log(40));
  ASSERT_EQ(f.append(hamrm2::contest), -1);
  const std::string ndx = f.dir.read("CALL.NDX");
  // The callback runs inside ham_reindex at each reported step. At written, the work file is
  // complete but not yet checked or renamed, so damage done here is what the check will read.
  reindexresult r = ham_reindex(f.tm.env, f.cfg.has, f.cfg.han, 0, [&](reindexstep s) {
    if (s != reindexstep::written) return;
    std::string work = f.dir.read("CALL.NDX$");
    // Byte 1036, which is byte 12 of the third 512-byte block. One flipped bit keeps the file's
    // size, so the fault shows only when the keys are compared with the records.
    work[2 * 512 + 12] ^= 1;  // a key of the second leaf
    f.dir.write("CALL.NDX$", work);
  });
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.message.find("新しい索引がデータと合いません。"), std::string::npos) << show(r.message);
  EXPECT_TRUE(f.dir.read("CALL.NDX") == ndx);
  EXPECT_FALSE(fs::exists(f.dir.path + "CALL.NDX$"));
}

// After a kill the index's name holds the old index or the new one, each whole.
void expect_whole(appendfixture& f, const std::string& oldndx, const std::string& newndx, const std::string& dbs,
                  const std::string& dbr) {
  // Both indexes are compared byte for byte, so a mixture or a partly written file fails as well.
  std::string now = f.dir.read("CALL.NDX");
  EXPECT_TRUE(now == oldndx || now == newndx) << "CALL.NDX is neither index whole (" << now.size() << " bytes)";
  // The backup may be missing, since the kill can come before it is made; under its final name it
  // must be complete.
  if (fs::exists(f.dir.path + "CALL.BKN")) {
    EXPECT_TRUE(f.dir.read("CALL.BKN") == oldndx);
  }
  EXPECT_TRUE(f.dir.read("HAMLOG.DBS") == dbs && f.dir.read("HAMLOG.DBR") == dbr);
}

TEST(ham_reindex, killed_at_each_step_a_whole_index_stands) {
  for (reindexstep at : {reindexstep::read, reindexstep::backedup, reindexstep::written, reindexstep::checked,
                         reindexstep::renamed}) {
    SCOPED_TRACE(static_cast<int>(at));
    appendfixture f(3000);
    const std::string oldndx = f.dir.read("CALL.NDX");
    f.log(contest_log(40));
    ASSERT_EQ(f.append(hamrm2::contest), -1);
    const std::string dbs = f.dir.read("HAMLOG.DBS"), dbr = f.dir.read("HAMLOG.DBR");
    // The rebuild runs in a child that kills itself at the chosen step. SIGKILL cannot be caught,
    // so no cleanup runs and the parent sees the files just as that step left them.
    pid_t pid = fork();
    if (pid == 0) {
      ham_reindex(f.tm.env, f.cfg.has, f.cfg.han, 0, [at](reindexstep s) {
        if (s == at) ::kill(::getpid(), SIGKILL);
      });
      // Reached only if the step was not reported. _exit keeps the child from going on with the
      // parent's test, and the WIFSIGNALED check then fails.
      _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status));
    expect_whole(f, oldndx, fixture_index(dbs), dbs, dbr);
    // Relies on the order of the reindexstep values: at each step before renamed the old index
    // still has the name, and from renamed on the new one does.
    EXPECT_EQ(f.dir.read("CALL.NDX") == oldndx, at < reindexstep::renamed);
    // The next rebuild goes over what the killed one left.
    ASSERT_TRUE(ham_reindex(f.tm.env, f.cfg.has, f.cfg.han, 0).ok);
    EXPECT_TRUE(f.dir.read("CALL.NDX") == fixture_index(dbs));
  }
}

TEST(ham_reindex, killed_at_any_moment_a_whole_index_stands) {
  // Ten times the records of the other tests, so the rebuild takes longer and the delays have more
  // of it to fall into. One fixture serves all rounds, as the database is only read after the
  // append.
  appendfixture base(30000);
  const std::string oldndx = base.dir.read("CALL.NDX");
  base.log(contest_log(400));
  ASSERT_EQ(base.append(hamrm2::contest), -1);
  const std::string dbs = base.dir.read("HAMLOG.DBS"), dbr = base.dir.read("HAMLOG.DBR");
  const std::string newndx = fixture_index(dbs);
  for (int delay_us : {0, 500, 2000, 5000, 10000, 20000, 40000, 80000}) {
    SCOPED_TRACE(delay_us);
    // Each round starts from the old index with no backup. A work file left by the round before is
    // not removed, so the next rebuild also has to cope with that.
    base.dir.write("CALL.NDX", oldndx);
    fs::remove(base.dir.path + "CALL.BKN");
    pid_t pid = fork();
    if (pid == 0) {
      ham_reindex(base.tm.env, base.cfg.has, base.cfg.han, 0);
      _exit(0);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(delay_us));
    // The child may already have finished; until waitpid collects it its pid is not reused, so the
    // signal cannot hit another process. For the same reason the exit status is not checked: old
    // and new index are both valid outcomes.
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    expect_whole(base, oldndx, newndx, dbs, dbr);
  }
}

TEST(ndx_others, names_the_other_indexes_beside_it) {
  appendfixture f(10);
  // The files hold a single byte, so the choice rests on their names: .NDX and .dx1 count as
  // indexes, while .DX without a digit, .TXT and .BKN do not.
  for (const char* n : {"DATE.NDX", "hamlog.dx1", "CODE.NDX", "FHED.NDX", "HAMLOG.DX", "NOTE.TXT", "CALL.BKN"})
    f.dir.write(n, "x");
  // The third argument lists indexes to leave out. "fhed.ndx" also removes FHED.NDX, so upper and
  // lower case are treated alike; CALL.NDX itself is not named either.
  std::vector<std::string> others = ndx_others(f.tm.env, f.cfg.han, {f.dir.path + "CODE.NDX", f.dir.path + "fhed.ndx"});
  EXPECT_EQ(others, (std::vector<std::string>{"DATE.NDX", "hamlog.dx1"}));
  EXPECT_EQ(ndx_othersnote(others), "次の索引は HAMLOG で再構築して下さい: DATE.NDX hamlog.dx1");
  // With nothing to name there is no note at all, not a heading with an empty list.
  EXPECT_EQ(ndx_othersnote({}), "");
}

}  // namespace
}  // namespace kob::testing
