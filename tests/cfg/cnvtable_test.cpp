// The conversion table: table lines, the packed code, the "*" pass-through, limits and messages.
#include <gtest/gtest.h>

#include "cfg/cfgfixture.h"
#include "cfg/cnvtable.h"

namespace kob {
namespace {

using testing::cfgfixture;

TEST_F(cfgfixture, table_lines_give_keys_and_packed_codes) {
  read("CNV=STRT\n"
       " heading line with a blank\n"
       "\tand a tab\n"
       "\n"
       "002     1002  八王子市\n"
       "101     10a1b\n"
       "102     10-1\n"
       "103     1003\n"
       "103     9999\n"
       "104\n");
  EXPECT_EQ(cfg.cnvtab.count, 6);
  struct row { const char* mult; const char* code; } rows[] = {
      {"002", "1002  "},
      {"002     ", "1002  "},
      {"101", "10A1B "},   // lower case comes back in capitals
      {"102", "10 1  "},   // the hyphen becomes a blank
      {"103", "1003  "},   // the first of two equal keys wins
      {"104", "      "},   // a short line is completed with blanks
      {"105", "      "},   // not in the table, no "*" line
      {"00", "      "},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.mult);
    EXPECT_EQ(cnv_lookup(cfg.cnvtab, r.mult), r.code);
  }
}

TEST_F(cfgfixture, a_last_star_key_passes_other_multipliers_through) {
  read("CNV=STRT\n"
       "002     1002\n"
       "*\n");
  struct row { const char* mult; const char* code; } rows[] = {
      {"002", "1002  "},
      {"13M", "13M   "},
      {"abcdefgh", "abcdef"},  // the text itself, cut to six
      {"", "      "},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.mult);
    EXPECT_EQ(cnv_lookup(cfg.cnvtab, r.mult), r.code);
  }
}

TEST_F(cfgfixture, a_star_key_that_is_not_last_passes_nothing) {
  read("CNV=STRT\n*       \n002     1002\n");
  EXPECT_EQ(cnv_lookup(cfg.cnvtab, "13M"), "      ");
}

TEST_F(cfgfixture, loading_a_table_prints_its_count_and_drops_an_earlier_one) {
  read("CNV=STRT\n001     1001\n002     1002\n003     1003\n", "A.CFG");
  read("CNV=STRT\n009     1009\n", "B.CFG");
  EXPECT_EQ(cfg.cnvtab.count, 1);
  EXPECT_EQ(cnv_lookup(cfg.cnvtab, "001"), "      ");
  EXPECT_EQ(cnv_lookup(cfg.cnvtab, "009"), "1009  ");
  EXPECT_EQ(screen(1, 1), testing::utf(u8"変換テーブルを利用します。 (3)"));
  EXPECT_EQ(screen(3, 4), testing::utf(u8"変換テーブルを解除します。|変換テーブルを利用します。 (1)"));
  int col = static_cast<int>(std::string_view("変換テーブルを利用します。 (").size());
  EXPECT_EQ(tm.attr(col, 1), 0xC1) << "the count in yellow";
}

TEST_F(cfgfixture, cnv_hash_in_a_later_file_drops_the_table_but_conversion_stays_on) {
  read("CNV=STRT\n002     1002\n", "KOB.CFG");
  read("TTP=2\nCNV=#\nTTP=3\n", "MORE.CFG");
  EXPECT_TRUE(cfg.cnv);
  EXPECT_EQ(cfg.cnvtab.count, 0);
  EXPECT_EQ(cfg.cnvtab.entries, nullptr);
  EXPECT_EQ(cnv_lookup(cfg.cnvtab, "002"), "      ");
  EXPECT_EQ(cfg.ttp, 2);
  EXPECT_EQ(screen(3, 3), testing::utf(u8"変換テーブルを解除します。"));
}

TEST_F(cfgfixture, cnv_hash_without_a_table_prints_nothing) {
  read("CNV=#\n");
  EXPECT_FALSE(cfg.cnv);
  EXPECT_EQ(screen(1, 1), "");
}

TEST_F(cfgfixture, the_rest_of_a_long_table_line_is_no_entry_of_its_own) {
  // Comments past the 127 bytes that one read takes must not come back as table rows: here the
  // rest of the "*" line would become the last entry and end the pass-through.
  std::string comment(150, 'x');
  read("CNV=STRT\n"
       "002     1002  " + std::string(113, 'y') + "ABCDEFGH9999\n"
       "003     1003\n"
       "*       ****  " + comment + "\n");
  EXPECT_EQ(cfg.cnvtab.count, 3);
  struct row { const char* mult; const char* code; } rows[] = {
      {"002", "1002  "},
      {"003", "1003  "},
      {"ABCDEFGH", "ABCDEF"},  // not a key: passed through by the last "*" line
      {"13M", "13M   "},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.mult);
    EXPECT_EQ(cnv_lookup(cfg.cnvtab, r.mult), r.code);
  }
  EXPECT_EQ(screen(1, 1), testing::utf(u8"変換テーブルを利用します。 (3)"));
}

TEST_F(cfgfixture, at_most_1200_entries_are_read) {
  std::string file = "CNV=STRT\n";
  for (int i = 0; i < 1300; ++i) {
    char line[32];
    std::snprintf(line, sizeof line, "%-8d%04d\n", i, i % 10000);
    file += line;
  }
  read(file);
  EXPECT_EQ(cfg.cnvtab.count, 1200);
  EXPECT_EQ(cnv_lookup(cfg.cnvtab, "1199"), "1199  ");
  EXPECT_EQ(cnv_lookup(cfg.cnvtab, "1200"), "      ");
  EXPECT_EQ(screen(1, 1), testing::utf(u8"変換テーブルを利用します。 (1200)"));
}

TEST_F(cfgfixture, no_memory_for_a_table_leaves_the_conversion_on_and_blank) {
  cfg.cnvtab.take = [](size_t) -> cnventry* { return nullptr; };
  read("CNV=STRT\n002     1002\n");
  EXPECT_TRUE(cfg.cnv);
  EXPECT_EQ(cfg.cnvtab.count, 0);
  EXPECT_EQ(cnv_lookup(cfg.cnvtab, "002"), "      ");
  EXPECT_EQ(screen(1, 2), testing::utf(u8"|    メモリ取得失敗。ｺﾝﾃｽﾄNo. -> JCCG No. 変換が利用出来ません。(malloc)"));
}

TEST_F(cfgfixture, an_empty_table) {
  read("CNV=STRT\n");
  EXPECT_TRUE(cfg.cnv);
  EXPECT_EQ(cfg.cnvtab.count, 0);
  EXPECT_EQ(cnv_lookup(cfg.cnvtab, "002"), "      ");
  EXPECT_EQ(screen(1, 1), testing::utf(u8"変換テーブルを利用します。 (0)"));
}

}  // namespace
}  // namespace kob
