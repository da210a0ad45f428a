// Outside files: what is refused without waiting, what a plain file gives, whole writes and the
// cut-back after a write cut short.
#include "platform/fileio.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "support/deadline.h"
#include "support/tempdir.h"

namespace kob {
namespace {

using testing::in_child;
using testing::tempdir;

TEST(fileio, opens_refuse_what_is_not_a_plain_file_without_waiting) {
  tempdir dir;
  std::string plain = dir.write("PLAIN.TXT", "abc");
  std::string fifo = dir.path + "FIFO";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string subdir = dir.path + "DIR";
  ASSERT_EQ(::mkdir(subdir.c_str(), 0700), 0);
  struct row {
    const char* name;
    std::string path;
    int flags;
    openerr want;
  };
  const row rows[] = {
      {"a plain file", plain, O_RDONLY, openerr::none},
      {"a plain file for update", plain, O_RDWR, openerr::none},
      {"a new file is created", dir.path + "NEW.TXT", O_RDWR | O_CREAT | O_APPEND, openerr::none},
      {"a missing file", dir.path + "NONE.TXT", O_RDONLY, openerr::missing},
      {"a missing directory", dir.path + "NODIR/LOG.TXT", O_RDWR | O_CREAT, openerr::missing},
      {"a FIFO read", fifo, O_RDONLY, openerr::notplain},
      {"a FIFO written (no reader)", fifo, O_WRONLY | O_APPEND, openerr::notplain},
      {"a FIFO for update", fifo, O_RDWR, openerr::notplain},
      {"a directory", subdir, O_RDONLY, openerr::notplain},
      {"a character device", "/dev/null", O_RDWR, openerr::notplain},
  };
  for (const row& rw : rows) {
    SCOPED_TRACE(rw.name);
    // In a child: an open that waits would hold the test, not fail it.
    auto r = in_child([&] { return static_cast<int>(file_open(rw.path, rw.flags).error()); }, 5000);
    ASSERT_TRUE(r.has_value()) << "the open waited";
    EXPECT_EQ(*r, static_cast<int>(rw.want));
    filefd f = file_open(rw.path, rw.flags);
    EXPECT_EQ(f.ok(), rw.want == openerr::none);
    if (f.ok()) {
      EXPECT_EQ(::fcntl(f.get(), F_GETFL) & O_NONBLOCK, 0) << "reads and writes wait as usual";
    }
    cfile c = file_fopen(rw.path, (rw.flags & O_ACCMODE) == O_RDONLY ? "rb" : "r+b");
    EXPECT_EQ(c != nullptr, rw.want == openerr::none);
  }
}

TEST(fileio, a_stream_has_the_modes_of_fopen) {
  tempdir dir;
  std::string p = dir.write("F.TXT", "old");
  {
    cfile a = file_fopen(p, "ab");
    ASSERT_TRUE(a);
    std::fputs("+app", a.get());
  }
  {
    cfile r = file_fopen(p, "rb");
    ASSERT_TRUE(r);
    char buf[16] = {};
    EXPECT_EQ(std::fread(buf, 1, sizeof buf, r.get()), 7u);
    EXPECT_EQ(std::string(buf), "old+app");
  }
  {
    cfile w = file_fopen(p, "wb");
    ASSERT_TRUE(w);
  }
  EXPECT_EQ(dir.read("F.TXT"), "") << "wb empties the file";
  EXPECT_FALSE(file_fopen(dir.path + "MISSING", "rb"));
}

TEST(fileio, reads_writes_and_the_cut_back) {
  tempdir dir;
  std::string p = dir.write("LOG.TXT", "0123456789");
  filefd f = file_open(p, O_RDWR | O_APPEND);
  ASSERT_TRUE(f.ok());
  EXPECT_EQ(file_size(f.get()), 10);
  char buf[8];
  EXPECT_EQ(read_full(f.get(), buf, 4, 6), 4);
  EXPECT_EQ(std::string(buf, 4), "6789");
  EXPECT_EQ(read_full(f.get(), buf, 8, 8), 2) << "fewer only at the end";
  std::string big(300000, 'x');  // more than one write to a pipe would take; a file takes it all
  EXPECT_TRUE(write_all(f.get(), big));
  EXPECT_TRUE(sync_file(f.get()));
  EXPECT_EQ(file_size(f.get()), 300010);
  EXPECT_TRUE(cut_back(f.get(), 10));
  EXPECT_TRUE(f.close());
  EXPECT_EQ(dir.read("LOG.TXT"), "0123456789");
  EXPECT_EQ(file_read(p, 10), "0123456789");
  EXPECT_EQ(file_read(p, 9), std::nullopt) << "larger than the limit";
  EXPECT_EQ(file_read(dir.path + "NONE", 10), std::nullopt);
}

TEST(fileio, a_write_to_a_full_disk_reports_it) {
  filefd f = file_open("/dev/full", O_WRONLY);
  EXPECT_FALSE(f.ok()) << "a device is no outside file";
  int raw = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(raw, 0);
  EXPECT_FALSE(write_all(raw, "record"));
  ::close(raw);
}

}  // namespace
}  // namespace kob
