// The merged log of a multi-operator entry: the question after the form choice, the other
// stations' records tallied with this one's in time order, and the local log left as it was.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "output/logmerge.h"
#include "output/outfixture.h"
#include "support/text.h"

namespace kob {
namespace {

using testing::golden;

using testing::contactrow;
using testing::show;
using testing::utf;

size_t count(const std::string& s, std::string_view what) {
  size_t n = 0;
  for (size_t i = s.find(what); i != std::string::npos; i = s.find(what, i + 1)) ++n;
  return n;
}

struct peercontact {
  const char* station;
  int recno;
  contactrow c;
};

// Station A's four contacts and station B's four: B worked JA1AAA on 7 MHz first, B's JA5EEE is
// deleted, B's JA3CCC brings the multiplier A's JA2BBB already brought on 14 MHz, and the two
// contacts of 03:00 fall in the same minute.
constexpr contactrow a_log[] = {
    {"JA1AAA", "", "12200010", "7", "CW", "59913M", "13M", "", "C"},
    {"JA2BBB", "", "12200100", "14", "SSB", "5913M", "20M", "", "C"},
    {"JA5EEE", "", "12200200", "21", "CW", "59913M", "36M", "", "C"},
    {"JA6FFF", "1", "12200300", "7", "CW", "59913M", "40P", "op=JH1OPA", "C"},
};
const peercontact b_log[] = {
    {"B", 1, {"JA1AAA", "", "12200005", "7", "CW", "59913M", "13M", "op=JH1OPB", "C"}},
    {"B", 2, {"JA5EEE", "", "12200150", "21", "CW", "59913M", "36M", "", "D"}},
    {"B", 3, {"JA3CCC", "", "12200110", "14", "SSB", "5913M", "20M", "", "C"}},
    {"B", 4, {"JA4DDD", "", "12200300", "7", "CW", "59913M", "27M", "", "C"}},
};

struct logmerge_run : ::testing::Test, testing::outworld {
  logmerge_run() { station = "A"; }
  void two_stations() {
    for (const contactrow& c : a_log) add_contact(c);
    for (const peercontact& p : b_log) add_peer(p.station, p.recno, p.c);
  }
};

TEST_F(logmerge_run, the_merged_sheets_and_electronic_log_match_their_reviewed_copies) {
  two_stations();
  EXPECT_EQ(f19({"3", "2", "1"}), "");
  golden("merged_jarl.txt", file("JARL_LOG.TXT"));
  golden("merged_call_chk.txt", file("CALL_CHK.TXT"));
  EXPECT_EQ(f19({"4", "2"}), "");
  golden("merged_email.txt", file("JARL_LOG.TXT"));
}

// Byte offsets of two cells of a sheet row: the multiplier (8 bytes) and the operator (10).
constexpr size_t at_mult = 64, at_op = 78;
std::string cell(const std::string& row, size_t at, size_t n) { return row.size() >= at + n ? row.substr(at, n) : ""; }

// What one merged run marks: a cell of the sheet row of a time and call (and, where two rows
// share both, of the station in its op cell), or a text of the electronic log.
struct marked {
  std::string time, call;  // the row; empty: the electronic log
  std::string op;          // the row's op cell, when time and call do not tell it
  size_t at;               // the cell: at_mult or at_op
  std::string want;
};
struct mergecase {
  const char* name;
  std::vector<contactrow> local;
  std::vector<peercontact> peers;
  std::vector<marked> marks;
  const char* station = "A";
  const char* peer_year = nullptr;  // the year column of the other station's records
};

marked email_has(std::string text) { return {"", "", "", 0, std::move(text)}; }

TEST_F(logmerge_run, dupes_multipliers_and_deletions_are_tallied_over_all_stations) {
  const std::string dupe = " 重  複 ";
  const mergecase cases[] = {
      {"a contact another station made first: the local one is the dupe",
       {{"JA1AAA", "", "12200010", "7", "CW", "59913M", "13M", "", "C"}},
       {{"B", 1, {"JA1AAA", "", "12200005", "7", "CW", "59913M", "13M", "", "C"}}},
       {{"00:10J", "JA1AAA", "", at_mult, dupe},
        {"00:05J", "JA1AAA", "", at_mult, "13      "},
        email_has("<SCORE BAND=7MHz>1,1,1</SCORE>")}},
      {"the local contact first: the other station's is the dupe",
       {{"JA1AAA", "", "12200005", "7", "CW", "59913M", "13M", "", "C"}},
       {{"B", 7, {"JA1AAA", "", "12200010", "7", "CW", "59913M", "13M", "", "C"}}},
       {{"00:10J", "JA1AAA", "", at_mult, dupe}, {"00:05J", "JA1AAA", "", at_mult, "13      "}}},
      {"the same call on another band is no dupe",
       {{"JA1AAA", "", "12200005", "7", "CW", "59913M", "13M", "", "C"}},
       {{"B", 1, {"JA1AAA", "", "12200010", "14", "CW", "59913M", "13M", "", "C"}}},
       {email_has("<SCORE BAND=7MHz>1,1,1</SCORE>"), email_has("<SCORE BAND=14MHz>1,1,1</SCORE>")}},
      {"a multiplier both stations worked counts once",
       {{"JA2BBB", "", "12200100", "14", "SSB", "5913M", "20M", "", "C"}},
       {{"B", 1, {"JA3CCC", "", "12200110", "14", "SSB", "5913M", "20M", "", "C"}}},
       {{"01:00J", "JA2BBB", "", at_mult, "20      "},
        {"01:10J", "JA3CCC", "", at_mult, "        "},
        email_has("<SCORE BAND=14MHz>2,2,1</SCORE>"),
        email_has("<TOTALSCORE>2</TOTALSCORE>")}},
      {"another station's deleted record is no contact",
       {{"JA5EEE", "", "12200200", "21", "CW", "59913M", "36M", "", "C"}},
       {{"B", 2, {"JA5EEE", "", "12200150", "21", "CW", "59913M", "36M", "", "D"}}},
       {{"02:00J", "JA5EEE", "", at_mult, "36      "}, email_has("<SCORE BAND=21MHz>1,1,1</SCORE>")}},
      {"another station's contact outside the contest is no contact",
       {{"JA5EEE", "", "12200200", "21", "CW", "59913M", "36M", "", "C"}},
       {{"B", 2, {"JA5EEE", "", "12200150", "21", "CW", "59913M", "36M", "", "S"}}},
       {{"02:00J", "JA5EEE", "", at_mult, "36      "}, email_has("<SCORE BAND=21MHz>1,1,1</SCORE>")}},
      {"the op cell: the operator named in the remarks, else the station",
       {{"JA6FFF", "", "12200300", "7", "CW", "59913M", "40P", "op=JH1OPA", "C"},
        {"JA7GGG", "", "12200302", "7", "CW", "59913M", "02M", "", "C"}},
       {{"B", 1, {"JA4DDD", "", "12200301", "7", "CW", "59913M", "27M", "", "C"}}},
       {{"03:00J", "JA6FFF", "", at_op, "JH1OPA    "},
        {"03:01J", "JA4DDD", "", at_op, "B         "},
        {"03:02J", "JA7GGG", "", at_op, "A         "},
        email_has(",JH1OPA\r\n"), email_has(",B\r\n")}},
      // Within one minute the station names decide, whichever station makes the log.
      {"one minute, made on A: B's contact is the dupe",
       {{"JA4DDD", "", "12200300", "7", "CW", "59913M", "27M", "", "C"}},
       {{"B", 1, {"JA4DDD", "", "12200300", "7", "CW", "59913M", "27M", "", "C"}}},
       {{"03:00J", "JA4DDD", "A", at_mult, "27      "}, {"03:00J", "JA4DDD", "B", at_mult, dupe}}},
      {"one minute, made on C: B's contact counts",
       {{"JA4DDD", "", "12200300", "7", "CW", "59913M", "27M", "", "C"}},
       {{"B", 1, {"JA4DDD", "", "12200300", "7", "CW", "59913M", "27M", "", "C"}}},
       {{"03:00J", "JA4DDD", "C", at_mult, dupe}, {"03:00J", "JA4DDD", "B", at_mult, "27      "}},
       "C"},
      {"the year comes before the month",
       {{"JA1AAA", "", "01010005", "7", "CW", "59913M", "13M", "", "C"}},
       {{"B", 1, {"JA1AAA", "", "12312355", "7", "CW", "59913M", "13M", "", "C"}}},
       {{"00:05J", "JA1AAA", "", at_mult, dupe}, {"23:55J", "JA1AAA", "", at_mult, "13      "}},
       "A", "25"},
  };
  for (const mergecase& c : cases) {
    SCOPED_TRACE(c.name);
    k.log.logcount = 0;
    k.log.peers.clear();
    k.log.peerindex.clear();
    k.log.peercount.clear();
  k.log.peercount.clear();
    writefile("");
    station = c.station;
    for (const contactrow& r : c.local) add_contact(r);
    for (const peercontact& p : c.peers) {
      if (!c.peer_year) {
        add_peer(p.station, p.recno, p.c);
        continue;
      }
      logrec r = record_of(p.c);
      r.set(f_year, c.peer_year);
      ASSERT_EQ(peer_put(k.log, k.cfg, p.station, p.recno, logrec_toline(r, k.cfg.mln).substr(0, net_line_cols)),
                peerput::added);
    }
    ASSERT_EQ(f19({"3", "2", "1"}), "");
    std::string sheet = file("JARL_LOG.TXT");
    ASSERT_EQ(f19({"4", "2"}), "");
    std::string email = file("JARL_LOG.TXT");
    for (const marked& m : c.marks) {
      if (m.time.empty()) {
        EXPECT_NE(email.find(m.want), std::string::npos) << m.want << " not in\n" << show(email);
        continue;
      }
      std::string row;
      std::istringstream in(sheet);
      for (std::string l; row.empty() && std::getline(in, l);)
        if (l.find(m.time) != std::string::npos && l.find(m.call) != std::string::npos &&
            (m.op.empty() || cell(l, at_op, 10) == m.op + std::string(10 - m.op.size(), ' ')))
          row = l;
      ASSERT_FALSE(row.empty()) << "no row " << m.time << " " << m.call << " " << m.op << "\n" << show(sheet);
      EXPECT_EQ(show(cell(row, m.at, m.want.size())), show(m.want)) << show(row);
    }
  }
}

TEST_F(logmerge_run, both_stations_make_the_same_merged_log) {
  two_stations();
  ASSERT_EQ(f19({"3", "2", "1"}), "");
  std::string on_a = file("JARL_LOG.TXT");
  // Station B's logger: B's records in its own log, A's in the table.
  k.log.logcount = 0;
  k.log.peers.clear();
  k.log.peerindex.clear();
  k.log.peercount.clear();
  writefile("");
  station = "B";
  for (const peercontact& p : b_log) add_contact(p.c);
  for (size_t i = 0; i < std::size(a_log); ++i) add_peer("A", static_cast<int>(i) + 1, a_log[i]);
  ASSERT_EQ(f19({"3", "2", "1"}), "");
  EXPECT_TRUE(file("JARL_LOG.TXT") == on_a) << show(file("JARL_LOG.TXT"));
}

TEST_F(logmerge_run, the_local_log_and_its_table_stay_as_they_were) {
  two_stations();
  std::string before = filebytes();
  std::vector<dupeentry> table(k.log.dupetable.begin(), k.log.dupetable.begin() + k.log.logcount);
  ASSERT_EQ(f19({"3", "1", "1"}), "");
  std::string own = file("JARL_LOG.TXT");
  EXPECT_EQ(count(own, "12/20"), std::size(a_log));
  ASSERT_EQ(f19({"3", "2", "1"}), "");
  // Every contact of both but B's deleted one, which no sheet carries.
  EXPECT_EQ(count(file("JARL_LOG.TXT"), "12/20"), std::size(a_log) + std::size(b_log) - 1);
  EXPECT_TRUE(filebytes() == before);
  EXPECT_EQ(k.log.logcount, std::size(a_log));
  EXPECT_EQ(k.log.peers.size(), std::size(b_log));
  for (size_t i = 0; i < table.size(); ++i) EXPECT_EQ(k.log.dupetable[i].b, table[i].b) << i;
  // This station's log alone afterwards is what it was before.
  ASSERT_EQ(f19({"3", "1", "1"}), "");
  EXPECT_TRUE(file("JARL_LOG.TXT") == own);
}

TEST_F(logmerge_run, the_printer_gets_the_merged_sheets_in_one_job) {
  two_stations();
  ASSERT_EQ(f19({"2", "2", "1"}), "");  // the sheets only, merged, PC-PR
  std::string p = file("printer.bin");
  EXPECT_EQ(printers.jobs, 1);
  // PC-PR sends each single byte after a 00: the other station's calls and operator are there.
  auto pcpr = [](std::string_view text) {
    std::string out;
    for (char c : text) out += std::string(1, '\0') + c;
    return out;
  };
  for (const char* call : {"JA3CCC", "JA4DDD", "JH1OPB"}) EXPECT_NE(p.find(pcpr(call)), std::string::npos) << call;
  EXPECT_EQ(count(p, "\f"), 3u);  // a sheet for each of 7, 14 and 21 MHz
}

// The question after the form choice, answered with the bytes terminals send.
TEST_F(logmerge_run, the_scope_question_takes_terminal_keys) {
  two_stations();
  struct row {
    const char* name;
    std::vector<std::string> keys;
    int rows;  // contacts on the sheets (B's deleted one is on none); -1: nothing written
  } rows[] = {
      {"1: this station's log", {"3", "1", "1"}, 4},
      {"2: the merged log", {"3", "2", "1"}, 7},
      {"xterm down, return", {"3", "\x1b[B\r", "1"}, 7},
      {"application cursor keys down, return", {"3", "\x1bOB\r", "1"}, 7},
      {"return on the first line", {"3", "\r", "1"}, 4},
      {"kitty escape", {"3", "\x1b[27u"}, -1},
      {"escape", {"3", "\x1b"}, -1},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    std::filesystem::remove(out + "JARL_LOG.TXT");
    EXPECT_EQ(f19(r.keys), "");
    ASSERT_GE(prompts.size(), 2u);
    EXPECT_NE(prompts[1].find(utf(u8"出力するログを選択して下さい")), std::string::npos) << prompts[1];
    EXPECT_NE(prompts[1].find(utf(u8"全局 (2局) の合成ログを作成します。")), std::string::npos);
    if (r.rows < 0) {
      EXPECT_FALSE(exists("JARL_LOG.TXT"));
    } else {
      EXPECT_EQ(count(file("JARL_LOG.TXT"), "12/20"), static_cast<size_t>(r.rows));
    }
    EXPECT_TRUE(k.t.win.stack.empty());
  }
}

TEST_F(logmerge_run, without_other_stations_nothing_more_is_asked) {
  for (const contactrow& c : a_log) add_contact(c);
  ASSERT_EQ(f19({"3", "1"}), "");
  ASSERT_EQ(prompts.size(), 2u);
  for (const std::string& p : prompts) EXPECT_EQ(p.find(utf(u8"出力するログ")), std::string::npos) << p;
  EXPECT_EQ(count(file("JARL_LOG.TXT"), "12/20"), std::size(a_log));
  // The export choices stay this station's: no question either with other stations heard.
  for (const peercontact& p : b_log) add_peer(p.station, p.recno, p.c);
  ASSERT_EQ(f19({"5"}), "");
  EXPECT_EQ(prompts.size(), 1u);
}

TEST_F(logmerge_run, more_records_than_a_work_log_numbers_are_refused_with_a_message) {
  add_contact(a_log[0]);
  logrec r = record_of(a_log[1]);
  std::string line = logrec_toline(r, k.cfg.mln).substr(0, net_line_cols);
  // A station's records stop at LSZ=: the work log's limit is reached by many stations.
  for (int n = 0; n < merge_max; ++n)
    ASSERT_EQ(peer_put(k.log, k.cfg, "B" + std::to_string(n / k.cfg.lsz), n % k.cfg.lsz + 1, line), peerput::added);
  ASSERT_EQ(merge_count(k.log), merge_max + 1);
  EXPECT_EQ(f19({"3", "2", " "}), "");
  ASSERT_EQ(prompts.size(), 3u);
  EXPECT_NE(prompts[2].find(utf(u8"全局の交信が 65535 件を超えるため")), std::string::npos) << prompts[2];
  EXPECT_FALSE(exists("JARL_LOG.TXT"));
  EXPECT_TRUE(k.t.win.stack.empty());
}

}  // namespace
}  // namespace kob
