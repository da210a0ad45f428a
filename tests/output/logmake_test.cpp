// F19 as a whole: the files of each choice compared byte for byte with reviewed copies, the
// prompts that end it, and the messages of the files that fail.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>

#include "output/outfixture.h"
#include "support/text.h"
#include "output/jarlsheet.h"
#include "output/outstate.h"
#include "output/ruled.h"

namespace kob {
namespace {

using testing::golden;

struct logmake_run : ::testing::Test, testing::outworld {};

struct goldencase {
  const char* name;
  std::vector<std::string> keys;
  const char* ken;
  int ccc;
  int lin;
  std::vector<std::pair<const char*, const char*>> files;  // output file, golden file
};

TEST_F(logmake_run, the_files_of_each_choice_match_their_reviewed_copies) {
  const goldencase cases[] = {
      {"files, NEC ruled lines", {"3", "1"}, "0", 2, 70,
       {{"JARL_LOG.TXT", "small_nec_jarl.txt"}, {"CALL_CHK.TXT", "small_call_chk.txt"},
        {"MULT_CHK.TXT", "small_mult_chk.txt"}}},
      {"files, JIS ruled lines", {"3", "2"}, "0", 2, 70, {{"JARL_LOG.TXT", "small_jis_jarl.txt"}}},
      {"compact sheets", {"3", "1"}, "0", 2, 66, {{"JARL_LOG.TXT", "small_lin66_jarl.txt"}}},
      {"no points", {"3", "1"}, "party", 2, 70, {{"JARL_LOG.TXT", "small_party_jarl.txt"}}},
      {"no multipliers", {"3", "1"}, "0", 1, 70, {{"JARL_LOG.TXT", "small_ccc1_jarl.txt"}}},
      {"electronic log", {"4"}, "0", 2, 70, {{"JARL_LOG.TXT", "small_email.txt"}}},
  };
  for (const goldencase& c : cases) {
    SCOPED_TRACE(c.name);
    k.cfg.ken = c.ken;
    k.cfg.ccc = static_cast<int16_t>(c.ccc);
    k.cfg.lin = static_cast<int16_t>(c.lin);
    // The log is made under the settings, as a contest is logged under them.
    k.log.logcount = 0;
    writefile("");
    add_small_log();
    for (const char* f : {"JARL_LOG.TXT", "CALL_CHK.TXT", "MULT_CHK.TXT"}) std::filesystem::remove(out + f);
    EXPECT_EQ(f19(c.keys), "");
    for (const auto& [file, copy] : c.files) golden(copy, this->file(file));
    if (c.ccc == 1 || c.keys[0] == "4") { EXPECT_FALSE(exists("MULT_CHK.TXT")); }
  }
}

}  // namespace
}  // namespace kob

namespace kob {
namespace {

size_t count(const std::string& s, const std::string& what) {
  size_t n = 0;
  for (size_t i = s.find(what); i != std::string::npos; i = s.find(what, i + 1)) ++n;
  return n;
}

TEST_F(logmake_run, a_cancelled_prompt_writes_nothing) {
  add_small_log();
  struct row {
    const char* name;
    std::vector<std::string> keys;
    int mln;
  } rows[] = {
      {"choice 5", {"5"}, 11},
      {"ESC", {"\x1b"}, 11},
      {"long numbers refused", {"3", "2"}, 12},
      {"printer not ready", {"1", "3"}, 11},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    k.cfg.mln = static_cast<int16_t>(r.mln);
    EXPECT_EQ(f19(r.keys), "");
    EXPECT_FALSE(exists("JARL_LOG.TXT"));
    EXPECT_FALSE(exists("CALL_CHK.TXT"));
    EXPECT_EQ(printers.jobs, 0);
    EXPECT_TRUE(k.t.win.stack.empty());
  }
  k.cfg.mln = 12;  // confirmed: the numbers are cut on the sheets
  EXPECT_EQ(f19({"3", "1", "1"}), "");
  EXPECT_TRUE(exists("JARL_LOG.TXT"));
}

TEST_F(logmake_run, without_a_printer_the_choice_ends_at_once) {
  add_small_log();
  printers.queuefile.clear();
  EXPECT_EQ(f19({"1", "1"}), "");
  EXPECT_EQ(k.out.prt.name, prtdev_failed);
  EXPECT_FALSE(exists("CALL_CHK.TXT"));
  EXPECT_FALSE(exists("JARL_LOG.TXT"));
}

TEST_F(logmake_run, the_printer_gets_the_sheets_in_pcpr_with_their_strokes_again) {
  add_small_log();
  EXPECT_EQ(f19({"2", "1"}), "");
  std::string p = file("printer.bin");
  ASSERT_FALSE(p.empty());
  EXPECT_EQ(p.substr(0, 2), "\x1bK");
  EXPECT_EQ(p.substr(p.size() - 2), "\x1bH");
  EXPECT_EQ(count(p, "\f"), 3u);  // one a sheet, none from the line count
  // The dot line has no stroke; every table line goes out with 09 and its strokes with 11.
  EXPECT_EQ(p.substr(2, 8), std::string("\x1bT20\x00.\r\n", 8));
  EXPECT_EQ(count(p, "\x1bT09"), count(p, "\x1bT11"));
  // Head 5, rows 50, thin rules 4, bottom rule, box tops, subtotals: the box bottoms have no
  // stroke going down.
  EXPECT_EQ(count(p, "\x1bT09"), 3u * (5 + 50 + 4 + 1 + 1 + 1));
  EXPECT_EQ(printers.jobs, 1);
}

TEST_F(logmake_run, printed_check_lists_break_pages_by_lin_with_a_page_head) {
  for (int i = 0; i < 10; ++i)
    add_contact({"JA1AAA", "", "12200001", "14", "SSB", "5913M", "13M", "", "C"});
  k.cfg.lin = 20;
  EXPECT_EQ(f19({"1", "2"}), "");
  std::string p = file("printer.bin");
  // ESC/P: every single byte a half-width kanji. Page 1's head, then after 20 lines page 2's.
  auto half = [](std::string_view s) {
    std::string out;
    for (unsigned char c : s) out += std::string("\x1c\x0f", 2) + codebytes(halfwidth_jis(c)) + "\x1c\x12";
    return out;
  };
  size_t p1 = p.find(half("-p.1-")), p2 = p.find(half("-p.2-"));
  ASSERT_NE(p1, std::string::npos);
  ASSERT_NE(p2, std::string::npos);
  std::string between = p.substr(p1, p2 - p1);
  EXPECT_EQ(count(between, "\f"), 1u);
  EXPECT_EQ(count(between, "\r\n"), 20u);  // LIN= lines from the page head to the page break
  EXPECT_EQ(p.find(half("-p.3-")), std::string::npos);
}

TEST_F(logmake_run, fifty_contacts_fill_one_sheet_and_the_fifty_first_opens_a_second) {
  for (int n : {50, 51}) {
    SCOPED_TRACE(n);
    k.log.logcount = 0;
    writefile("");
    for (int i = 0; i < n; ++i) {
      std::string call = "JA1" + std::string(1, static_cast<char>('A' + i / 26)) +
                         std::string(1, static_cast<char>('A' + i % 26)) + "A";
      std::string dupe = call;
      add_contact({call.c_str(), "", "12200001", "14", "SSB", "5913M", "13M", "", "C"});
    }
    EXPECT_EQ(f19({"3", "1"}), "");
    std::string s = file("JARL_LOG.TXT");
    std::string empty = sheet_emptyrow();
    if (n == 50) {
      EXPECT_EQ(count(s, "Ｓheet Ｎo．  1／  1"), 1u);
      EXPECT_EQ(count(s, empty), 0u);
    } else {
      EXPECT_EQ(count(s, "Ｓheet Ｎo．  1／  2"), 1u);
      EXPECT_EQ(count(s, "Ｓheet Ｎo．  2／  2"), 1u);
      EXPECT_EQ(count(s, empty), 49u);
    }
    EXPECT_EQ(count(s, "\r\n"), 69u * (n == 50 ? 1 : 2));
  }
}

}  // namespace
}  // namespace kob

namespace kob {
namespace {

TEST_F(logmake_run, row_cells_take_the_portable_the_operator_and_whole_characters_only) {
  struct row {
    const char* name;
    testing::contactrow c;
    std::string_view want;  // the bytes of the row from the station cell to the multiplier cell
  } rows[] = {
      {"portable", {"JA3CCC", "1", "12200110", "14", "SSB", "5913M", "13P", "", "C"},
       "JA3CCC/1  "},
      {"no portable", {"JA3CCC", "", "12200110", "14", "SSB", "5913M", "13P", "", "C"}, "JA3CCC    "},
      {"operator word", {"JA3CCC", "", "12200110", "14", "SSB", "5913M", "13P", "op=JH1OPA JH1OPB", "C"},
       "JH1OPA    "},
      {"op= later in the remarks", {"JA3CCC", "", "12200110", "14", "SSB", "5913M", "13P", "x op=JH1OPA", "C"},
       "          "},
      // The received number keeps 15 bytes: a double-byte character across the cut is a blank.
      {"cut inside a kanji", {"JA3CCC", "", "12200110", "14", "SSB", "5913M", "12345678901234東京", "", "C"},
       "59 12345678901234 "},
  };
  k.cfg.mln = 26;  // numbers longer than the sheet's cells: F19 asks to confirm the cut
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    k.log.logcount = 0;
    writefile("");
    add_contact(r.c);
    EXPECT_EQ(f19({"3", "1", "1"}), "");
    std::string s = file("JARL_LOG.TXT");
    EXPECT_NE(s.find(r.want), std::string::npos) << testing::show(s.substr(s.find("12/20"), 98));
  }
}

}  // namespace
}  // namespace kob
