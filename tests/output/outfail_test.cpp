// Output that cannot be written: the message of the part that failed, status 1, the earlier file
// of the name untouched, no work file left, the log never changed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <optional>

#include "output/checklist.h"
#include "output/emaillog.h"
#include "output/export.h"
#include "output/jarlsheet.h"
#include "output/outfile.h"
#include "output/outfixture.h"
#include "output/tally.h"
#include "support/text.h"

namespace kob {
namespace {

using testing::show;
using testing::utf;

// Files may grow to limit bytes while it is in force; a longer write is cut short (a full disk).
struct filesize_limit {
  struct rlimit old {};
  void (*oldsig)(int);
  explicit filesize_limit(rlim_t limit) {
    ::getrlimit(RLIMIT_FSIZE, &old);
    struct rlimit small = old;
    small.rlim_cur = limit;
    oldsig = std::signal(SIGXFSZ, SIG_IGN);
    ::setrlimit(RLIMIT_FSIZE, &small);
  }
  ~filesize_limit() {
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldsig);
  }
};

struct outfail : ::testing::Test, testing::outworld {
  outfail() { add_small_log(); }
  // What is in the output directory besides the log and the files named.
  std::vector<std::string> leftovers() {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
      std::string n = e.path().filename().string();
      if (n != "L.TXT" && n != "JARL_LOG.TXT" && n != "CALL_CHK.TXT" && n != "MULT_CHK.TXT") names.push_back(n);
    }
    return names;
  }
};

TEST_F(outfail, a_part_of_a_sheet_cut_short_stops_with_its_own_message) {
  struct row {
    const char* name;
    rlim_t limit;
    const char8_t* message;
  } rows[] = {
      {"the dot line", 1, u8"ファィル書込みエラー (ret5458)"},
      {"the heading", 10, u8"ファィル書込みエラー (JARL LOG, logpagemake)"},
      {"the table head", 400, u8"ファィル書込みエラー (JARL LOG, logpagemake)"},
      {"a row", 900, u8"ＪＡＲＬログファィル書込エラー (logpagemake)"},
      {"an empty row", 3000, u8"ＪＡＲＬログファィル書込エラー (logpagemake)"},
      {"the subtotal line", 6300, u8"ファィル書込みエラー (JARL LOG, logpagemake)"},
  };
  std::string log = filebytes();
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    outchannel ch{k.out, k.cfg, k.way};
    outfile f;
    ASSERT_TRUE(f.create(k.m.env, k.cfg.jal));
    ch.file = &f;
    logrecords recs;
    ASSERT_EQ(logrecords_read(recs, k.log, k.cfg), nullptr);
    logrun run{ch, k.log, recs, k.t};
    work_fill(k.log);
    dupe_mark(k.log);
    mult_mark(k.log);
    work_sort(k.log, workorder::record);
    std::string msg;
    try {
      filesize_limit small(r.limit);
      logpagemake(run, 4);
      out_close(ch);
    } catch (const leaving& e) {
      EXPECT_EQ(e.status, 1);
      msg = k.way.message;
    }
    EXPECT_EQ(show(msg), utf(r.message));
    EXPECT_EQ(leftovers(), std::vector<std::string>{});
  }
  EXPECT_EQ(filebytes(), log);
}

TEST_F(outfail, a_full_disk_keeps_the_files_of_the_last_good_run) {
  ASSERT_EQ(f19({"3", "1"}), "");
  std::string jarl = file("JARL_LOG.TXT"), calls = file("CALL_CHK.TXT"), log = filebytes();
  struct row {
    const char* name;
    std::vector<std::string> keys;
    rlim_t limit;
    const char8_t* message;
  } rows[] = {
      {"dupe check list", {"3", "1"}, 100, u8"重複チェックリストファィル書込エラー (logmake)"},
      {"electronic log head", {"4"}, 30, u8"E-mail形式ファイルの出力に失敗しました(logmakefprintf)"},
      {"electronic log score", {"4"}, 350, u8"E-mail形式ファイルの出力に失敗しました(pts)"},
      {"electronic log sheet", {"4"}, 1500, u8"E-mail形式ファイルの出力に失敗しました"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    std::string msg;
    {
      filesize_limit small(r.limit);
      msg = f19(r.keys);
    }
    EXPECT_EQ(show(msg), utf(r.message));
    EXPECT_EQ(file("JARL_LOG.TXT"), jarl);
    EXPECT_EQ(file("CALL_CHK.TXT"), calls);
    EXPECT_EQ(leftovers(), std::vector<std::string>{});
    EXPECT_EQ(filebytes(), log);
    k.t.win.stack.clear();
  }
}

// A text longer than the pieces the file is written in (an export's whole body) goes out whole
// with CR LF for each newline; cut short inside it, the run names that text, and cut short
// before it, the earlier one.
TEST_F(outfail, a_long_text_goes_out_in_pieces_and_a_cut_names_the_text_it_fell_in) {
  std::string longtext;
  for (int i = 0; i < 3000; ++i) longtext += std::string(99, 'x') + "\n";
  std::string want = "head\r\n";
  for (int i = 0; i < 3000; ++i) want += std::string(99, 'x') + "\r\n";
  want += "tail\r\n";
  struct cutcase {
    const char* name;
    rlim_t limit;  // 0: no limit
    const char* message;
  } rows[] = {
      {"written whole", 0, nullptr},
      {"cut inside the long text", 200000, "long"},
      {"cut inside the head", 3, "head"},
  };
  for (const cutcase& r : rows) {
    SCOPED_TRACE(r.name);
    std::filesystem::remove(out + "LONG.TXT");
    outfile f;
    ASSERT_TRUE(f.create(k.m.env, out + "LONG.TXT"));
    const char* failed;
    {
      std::optional<filesize_limit> small;
      if (r.limit) small.emplace(r.limit);
      f.write("head\n", "head");
      f.write(longtext, "long");
      f.write("tail\n", "tail");
      failed = f.close();
    }
    EXPECT_STREQ(failed ? failed : "(none)", r.message ? r.message : "(none)");
    if (!r.message) { EXPECT_EQ(file("LONG.TXT"), want); }
    EXPECT_EQ(exists("LONG.TXT"), !r.message);
    EXPECT_EQ(leftovers(), r.message ? std::vector<std::string>{} : std::vector<std::string>{"LONG.TXT"});
  }
}

TEST_F(outfail, a_file_that_cannot_be_made_stops_with_its_open_message) {
  const std::string nowhere = out + "no/such/dir/X.TXT";
  struct opencase {
    const char* name;
    std::vector<std::string> keys;
    int which;  // 0 JAL=, 1 JAC=, 2 JAM=
    const char8_t* message;
  } rows[] = {
      {"JARL log", {"3", "1"}, 0, u8"JARL ログオープンエラー (logmake)"},
      {"electronic log", {"4"}, 0, u8"JARL ログオープンエラー (logmake)"},
      {"dupe check list", {"3", "1"}, 1, u8"重複チェックリストオープンエラー (logmake)"},
      {"multiplier check list", {"3", "1"}, 2, u8"重複マルチチェックリストオープンエラー (logmake)"},
  };
  for (const opencase& r : rows) {
    SCOPED_TRACE(r.name);
    k.cfg.jal = out + "JARL_LOG.TXT";
    k.cfg.jac = out + "CALL_CHK.TXT";
    k.cfg.jam = out + "MULT_CHK.TXT";
    (r.which == 0 ? k.cfg.jal : r.which == 1 ? k.cfg.jac : k.cfg.jam) = nowhere;
    EXPECT_EQ(show(f19(r.keys)), utf(r.message));
    EXPECT_EQ(leftovers(), std::vector<std::string>{});
    k.t.win.stack.clear();
  }
}

// An output named after a device is written to the device itself, never replaced by a file: a
// device that refuses the text (as /dev/full) stops the run with the part's message, one that
// takes it (as /dev/null, or a FIFO someone reads) gets it all. The nodes are the test's own.
TEST_F(outfail, a_device_named_as_the_output_is_written_in_place_and_stays_a_device) {
  struct devcase {
    const char* name;
    int which;  // 0 JAL=, 1 JAC=, 2 JAM=
    dev_t dev;
    const char8_t* message;  // null: the run ends well
  } rows[] = {
      {"JARL log on a full device", 0, makedev(1, 7), u8"ファィル書込みエラー (ret5458)"},
      {"dupe check list on a full device", 1, makedev(1, 7), nullptr},
      {"multiplier check list on a null device", 2, makedev(1, 3), nullptr},
      {"JARL log on a null device", 0, makedev(1, 3), nullptr},
  };
  for (const devcase& r : rows) {
    SCOPED_TRACE(r.name);
    k.cfg.jal = out + "JARL_LOG.TXT";
    k.cfg.jac = out + "CALL_CHK.TXT";
    k.cfg.jam = out + "MULT_CHK.TXT";
    std::string& target = r.which == 0 ? k.cfg.jal : r.which == 1 ? k.cfg.jac : k.cfg.jam;
    target = out + "DEVICE";
    std::filesystem::remove(target);
    if (::mknod(target.c_str(), S_IFCHR | 0666, r.dev) != 0) GTEST_SKIP() << "no device node can be made here";
    std::string said = f19({"3", "1"});
    k.t.win.stack.clear();
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode)) << "the device was replaced";
    EXPECT_EQ(st.st_rdev, r.dev);
    if (r.message) {
      EXPECT_EQ(show(said).substr(0, utf(r.message).size()), utf(r.message));
    } else if (r.dev == makedev(1, 7)) {
      // The dupe list comes after the sheets: the first text that does not reach it stops the run.
      EXPECT_FALSE(said.empty());
    } else {
      EXPECT_EQ(show(said), "");
    }
    std::vector<std::string> left = leftovers();
    std::erase(left, std::string("DEVICE"));
    EXPECT_EQ(left, std::vector<std::string>{});
  }
}

TEST_F(outfail, an_export_named_after_a_full_device_says_so_and_leaves_the_device) {
  const std::string target = out + "L.ADI";  // the ADIF export beside the log L.TXT
  if (::mknod(target.c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0) GTEST_SKIP() << "no device node can be made here";
  EXPECT_EQ(f19({"6"}), std::string(msg_export_write) + ": " + target);
  struct stat st {};
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode)) << "the device was replaced";
}

TEST_F(outfail, a_fifo_named_as_the_output_takes_the_text_and_one_no_one_reads_is_refused) {
  const std::string fifo = out + "PIPE";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  k.cfg.jal = fifo;
  // No reader: the open is refused at once, never waited on.
  EXPECT_EQ(show(f19({"3", "1"})), utf(u8"JARL ログオープンエラー (logmake)"));
  k.t.win.stack.clear();
  // A reader: the sheets fit in the FIFO's buffer, so they are read after the run.
  int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_EQ(show(f19({"3", "1"})), "");
  std::string got;
  char buf[4096];
  for (ssize_t n; (n = ::read(reader, buf, sizeof buf)) > 0;) got.append(buf, static_cast<size_t>(n));
  ::close(reader);
  struct stat st {};
  ASSERT_EQ(::stat(fifo.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  EXPECT_GT(got.size(), 1000u);
  EXPECT_NE(got.find("\r\n"), std::string::npos);
}

}  // namespace
}  // namespace kob
