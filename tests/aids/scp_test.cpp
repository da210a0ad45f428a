// The super check's list: MASTER.SCP read as the common format has it, the HAMLOG calls taken
// through CALL.NDX, and the search that a key runs.
#include <gtest/gtest.h>

#include "aids/scpfile.h"
#include "lookup/lookupfixture.h"

namespace kob::testing {
namespace {

// A MASTER.SCP as the contest world passes it round: a header of comments, DOS line ends.
constexpr const char* master =
    "# MASTER.SCP for the JA contests\r\n"
    "# Generated 2026-12-20\r\n"
    "JA1ABC\r\n"
    "ja1axx\r\n"
    "  JR1ABZ  \r\n"
    "\r\n"
    "7K1ABC\r\n"
    "JA1ABC/1\r\n"
    "JA1ABC\r\n";

TEST(scp_parse, the_common_format_and_what_it_refuses) {
  struct row {
    const char* name;
    std::string text;
    std::vector<std::string> calls;
    int badline;
  } rows[] = {
      {"comments, blanks, lower case, CR LF", master, {"JA1ABC", "JA1AXX", "JR1ABZ", "7K1ABC", "JA1ABC/1", "JA1ABC"}, 0},
      {"no line end at the end", "JA1ABC\nJA2XYZ", {"JA1ABC", "JA2XYZ"}, 0},
      {"the DOS end byte ends it", "JA1ABC\n\x1A" "garbage here\n", {"JA1ABC"}, 0},
      {"a word with a blank inside", "JA1ABC\nJA1 XYZ\n", {}, 2},
      {"a binary file", std::string("JA1ABC\n\x01\x02\x03\n", 12), {}, 2},
      {"a call too long", "JA1ABC\nJA1ABCDEFGHIJKLMN\n", {}, 2},
      {"Shift-JIS text", "# 局のリスト\nＪＡ１ＡＢＣ\n", {}, 2},
      {"only comments", "# nothing\n", {}, 0},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    scptext t = scp_parse(r.text);
    EXPECT_EQ(t.calls, r.calls);
    EXPECT_EQ(t.badline, r.badline);
  }
}

TEST(calllist, once_each_in_order_and_found_by_any_part) {
  calllist l = calllist_make({"JA1ABC", "7K1ABC", "JR1ABZ", "ja1abc", " JA1AXX ", "", "JA1ABC/1"});
  EXPECT_EQ(l.text, "\n7K1ABC\nJA1ABC\nJA1ABC/1\nJA1AXX\nJR1ABZ\n");
  EXPECT_EQ(l.count, 5u);
  struct row {
    const char* part;
    size_t max;
    std::vector<std::string_view> calls;
    bool more;
  } rows[] = {
      {"1AB", 10, {"7K1ABC", "JA1ABC", "JA1ABC/1", "JR1ABZ"}, false},
      {"1AB", 2, {"7K1ABC", "JA1ABC"}, true},
      {"ABC", 10, {"7K1ABC", "JA1ABC", "JA1ABC/1"}, false},
      {"C/1", 10, {"JA1ABC/1"}, false},
      {"7K", 10, {"7K1ABC"}, false},
      {"XX", 10, {"JA1AXX"}, false},
      {"ZZZ", 10, {}, false},
      {"", 10, {}, false},
      {"C\nJ", 10, {}, false},
  };
  callmatches m;
  for (const row& r : rows) {
    SCOPED_TRACE(r.part);
    calllist_find(l, r.part, r.max, m);
    EXPECT_EQ(m.calls, r.calls);
    EXPECT_EQ(m.more, r.more);
  }
}

struct scpload : ::testing::Test, lookupfixture {
  calllist l;
  int load() { return scp_load(l, ls.ndx, cfg, tm.m); }
};

TEST_F(scpload, master_scp_and_hamlog_calls_make_one_list) {
  dir.write("MASTER.SCP", master);
  cfg.scp = dir.path + "MASTER.SCP";
  ASSERT_TRUE(stationfiles::hamlog_write(dir.path, {qso("JA1ABC"), qso("JH1QRP"), qso("JH1QRP", "14  "), qso("JE1XYZ")}));
  EXPECT_EQ(load(), 0);
  EXPECT_EQ(trimmed(tm.row(0)), "SCP=" + dir.path + utf(u8"MASTER.SCP 読込中。 (6)"));
  EXPECT_EQ(trimmed(tm.row(1)), "SCH=" + dir.path + utf(u8"CALL.NDX ハムログのコール読込中。 (3)"));
  EXPECT_EQ(l.text, "\n7K1ABC\nJA1ABC\nJA1ABC/1\nJA1AXX\nJE1XYZ\nJH1QRP\nJR1ABZ\n");
}

TEST_F(scpload, a_missing_or_bad_file_says_so_and_the_rest_stays) {
  ASSERT_TRUE(stationfiles::hamlog_write(dir.path, {qso("JA1ABC")}));
  struct row {
    const char* name;
    std::function<void()> setup;
    const char8_t* line;
  } rows[] = {
      {"missing", [] {}, u8"    読込失敗。スーパーチェックを使えません。(open)"},
      {"bad line", [&] { dir.write("MASTER.SCP", "# list\nJA1ABC\nJA1 ABC\n"); },
       u8"    読込失敗。スーパーチェックを使えません。(形式違い 3 行目)"},
      {"no calls", [&] { dir.write("MASTER.SCP", "# list\n\n"); },
       u8"    読込失敗。スーパーチェックを使えません。(コールがありません)"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    std::filesystem::remove(dir.path + "MASTER.SCP");
    r.setup();
    tm.m.con.write("\x1b*");
    cfg.scp = dir.path + "MASTER.SCP";
    EXPECT_EQ(load(), 1);
    EXPECT_EQ(trimmed(tm.row(1)), utf(r.line));
    EXPECT_EQ(l.text, "\nJA1ABC\n");  // the HAMLOG calls only
  }
}

TEST_F(scpload, kob_scp_names_the_file_over_the_setting_and_hash_is_none) {
  dir.write("OTHER.SCP", "JA9ZZZ\n");
  tm.env.vars["KOB_SCP"] = dir.path + "OTHER.SCP";
  cfg.scp = "#";
  cfg.sch = 0;
  EXPECT_EQ(load(), 0);
  EXPECT_EQ(l.text, "\nJA9ZZZ\n");
  tm.env.vars.erase("KOB_SCP");
  tm.m.con.write("\x1b*");
  EXPECT_EQ(load(), 0);
  EXPECT_EQ(l.count, 0u);
  EXPECT_EQ(trimmed(tm.row(0)), "");
}

TEST_F(scpload, a_broken_index_gives_its_failure) {
  dir.write("CALL.NDX", std::string("\x05\x00\x00\x00", 4) + std::string(18, '\0') + std::string(100, 'x'));
  cfg.scp = "#";
  EXPECT_EQ(load(), 1);
  EXPECT_NE(trimmed(tm.row(1)).find(utf(u8"    読込失敗。ハムログのコールをスーパーチェックに使えません。")), std::string::npos);
  EXPECT_EQ(l.count, 0u);
}

}  // namespace
}  // namespace kob::testing
