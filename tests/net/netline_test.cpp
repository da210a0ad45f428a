// The shared form of a record: what a message from the broker and a line of the spool or side
// file must be to be taken, and what is refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "net/netline.h"
#include "net/spool.h"

namespace kob {
namespace {

const std::string cols = std::string("JA1ABC    ") + std::string(190, ' ');
const std::string prefix = net_topic_prefix("fd2026");

TEST(netline, messages_of_the_contest_are_taken_and_others_refused) {
  struct msgcase {
    const char* name;
    std::string topic, payload;
    bool taken;
  };
  const msgcase cases[] = {
      {"a record", "kob/fd2026/POS7/12", cols + "\r\n", true},
      {"a record taken back", "kob/fd2026/POS7/12", "", true},
      {"another contest", "kob/fd2025/POS7/12", cols + "\r\n", false},
      {"no record number", "kob/fd2026/POS7", cols + "\r\n", false},
      {"number zero", "kob/fd2026/POS7/0", cols + "\r\n", false},
      {"number too big", "kob/fd2026/POS7/65536", cols + "\r\n", false},
      {"leading zero", "kob/fd2026/POS7/012", cols + "\r\n", false},
      {"a deeper topic", "kob/fd2026/POS7/12/x", cols + "\r\n", false},
      {"a station name with a blank", "kob/fd2026/PO S/12", cols + "\r\n", false},
      {"a short line", "kob/fd2026/POS7/12", cols.substr(1) + "\r\n", false},
      {"without CR LF", "kob/fd2026/POS7/12", cols + "  ", false},
      {"a line break inside", "kob/fd2026/POS7/12", "JA1ABC\n" + cols.substr(7) + "\r\n", false},
      {"a NUL inside", "kob/fd2026/POS7/12", std::string("JA\0ABC", 6) + cols.substr(6) + "\r\n", false},
  };
  for (const msgcase& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<netline> r = net_message_parse(prefix, c.topic, c.payload);
    ASSERT_EQ(r.has_value(), c.taken);
    if (!r) continue;
    EXPECT_EQ(r->station, "POS7");
    EXPECT_EQ(r->recno, 12);
    EXPECT_EQ(r->line, c.payload.empty() ? "" : cols);
    EXPECT_EQ(net_payload(*r), c.payload) << "what is sent is what is taken";
  }
  EXPECT_EQ(net_topic("fd2026", "POS7", 12), "kob/fd2026/POS7/12");
}

TEST(netline, file_lines_round_trip_and_damaged_ones_are_skipped_and_counted) {
  netline a{"A", 1, cols}, gone{"A", 2, ""}, b{"B-2_x", 65535, cols};
  std::string good = net_fileline(a) + net_fileline(gone) + net_fileline(b);
  netfile f = net_fileparse(good);
  EXPECT_EQ(f.bad, 0);
  EXPECT_EQ(f.lines, (std::vector<netline>{a, gone, b}));
  struct badcase {
    const char* name;
    std::string bytes;
  };
  const badcase cases[] = {
      {"the last line cut short by a crash", good + net_fileline(a).substr(0, 50)},
      {"a line without number", good + "A " + cols + "\r\n"},
      {"a short record", good + "A 3 " + cols.substr(1) + "\r\n"},
      {"a name too long", good + std::string(17, 'A') + " 3\r\n"},
  };
  for (const badcase& c : cases) {
    SCOPED_TRACE(c.name);
    netfile g = net_fileparse(c.bytes);
    EXPECT_EQ(g.bad, 1);
    EXPECT_EQ(g.lines, f.lines) << "the good lines around it are all kept";
  }
}

struct spooldir : ::testing::Test {
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("kob_spool_" + std::to_string(::getpid()));
  std::string path = (dir / "KOB_LOG.SPL").string();
  spooldir() { std::filesystem::create_directories(dir); }
  ~spooldir() override { std::filesystem::remove_all(dir); }
  std::string text() {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
};

TEST_F(spooldir, records_leave_the_file_only_once_acknowledged_from_the_front) {
  netspool s(path);
  ASSERT_TRUE(s.load());
  netline r1{"A", 1, cols}, r2{"A", 2, cols}, r3{"A", 3, cols};
  for (const netline& r : {r1, r2, r3}) ASSERT_TRUE(s.add(r));
  EXPECT_EQ(text(), net_fileline(r1) + net_fileline(r2) + net_fileline(r3)) << "synced before sent";
  s.entries()[0].mid = 7;
  s.entries()[1].mid = 8;
  s.entries()[2].mid = 9;
  // The second acknowledged first: nothing can leave while the first still waits.
  EXPECT_TRUE(s.ack(8));
  EXPECT_EQ(s.entries().size(), 3u);
  EXPECT_TRUE(s.ack(7));
  EXPECT_EQ(s.entries().size(), 1u);
  EXPECT_EQ(text(), net_fileline(r3));
  // A restart sends what the file still holds.
  netspool again(path);
  ASSERT_TRUE(again.load());
  ASSERT_EQ(again.entries().size(), 1u);
  EXPECT_EQ(again.entries()[0].rec, r3);
  EXPECT_EQ(again.entries()[0].mid, 0);
  EXPECT_TRUE(s.ack(9));
  EXPECT_EQ(text(), "");
  EXPECT_TRUE(s.ack(0)) << "an unknown message id changes nothing";
}

TEST_F(spooldir, a_line_cut_short_by_a_crash_is_skipped_at_the_next_start) {
  netline r1{"A", 1, cols};
  std::ofstream(path, std::ios::binary) << net_fileline(r1) << net_fileline({"A", 2, cols}).substr(0, 40);
  netspool s(path);
  ASSERT_TRUE(s.load());
  EXPECT_EQ(s.bad(), 1);
  ASSERT_EQ(s.entries().size(), 1u);
  EXPECT_EQ(s.entries()[0].rec, r1);
}

}  // namespace
}  // namespace kob
