// Configuration files saved in UTF-8, with or without a byte-order mark, give the settings the
// Shift-JIS file gives; a file that is neither stops with its name and line.
#include <gtest/gtest.h>

#include "cfg/cfgfixture.h"
#include "cfg/cfgtext.h"

namespace kob {
namespace {

using testing::cfgworld;
using testing::utf;

// The same station file as an operator's editor may save it (a note, kanji, full-width letters,
// half-width kana, a CR LF and a LF line).
const std::string sjis_file = "KOB 設定 ﾃｽﾄ\r\nCAL=ＪＡ１ＺＺＺ\r\nCST=ＡＬＬ　ＪＡ\r\nEop=運用者 JA1ZZZ\nTTP=3\r\n";
const std::string utf8_file =
    utf(u8"KOB 設定 ﾃｽﾄ\r\nCAL=ＪＡ１ＺＺＺ\r\nCST=ＡＬＬ　ＪＡ\r\nEop=運用者 JA1ZZZ\nTTP=3\r\n");

TEST(cfg_read_coding, utf8_with_and_without_a_mark_gives_the_settings_of_shift_jis) {
  cfgworld want;
  ASSERT_EQ(want.read(sjis_file), 0);
  ASSERT_EQ(want.cfg.cal, "ＪＡ１ＺＺＺ");
  struct row {
    const char* name;
    std::string bytes;
  } rows[] = {
      {"UTF-8", utf8_file},
      {"UTF-8 with BOM", "\xEF\xBB\xBF" + utf8_file},
      {"ASCII only with BOM", "\xEF\xBB\xBFTTP=3\r\n"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    cfgworld w;
    ASSERT_EQ(w.read(r.bytes), 0);
    EXPECT_EQ(w.cfg.ttp, 3);
    if (r.bytes.size() > 20) {
      EXPECT_EQ(w.cfg.cal, want.cfg.cal);
      EXPECT_EQ(w.cfg.cst, want.cfg.cst);
      EXPECT_EQ(w.cfg.email[e_op], want.cfg.email[e_op]);
      EXPECT_EQ(w.cfg.notes, want.cfg.notes);
    }
  }
}

TEST(cfg_read_coding, a_file_that_cannot_be_read_stops_with_its_name_and_line_and_changes_nothing) {
  struct row {
    const char* name;
    std::string bytes;
    const char* says;
  } rows[] = {
      {"a byte neither allows", "TTP=3\r\nCAL=JA1ZZZ\r\nCST=\x80\x41\r\n", " の 3 行目はシフトJISでもUTF-8でもありません。"},
      {"a lead byte at the end", "TTP=3\r\nCST=\x82", " の 2 行目はシフトJISでもUTF-8でもありません。"},
      {"a BOM before bytes that are no UTF-8", "\xEF\xBB\xBFTTP=3\r\nCST=\x82\xA0\r\n",
       " の 2 行目はシフトJISでもUTF-8でもありません。"},
      {"a character Shift-JIS lacks", "TTP=3\r\n" + utf(u8"CST=テスト😀\r\n"), " の 2 行目にシフトJISにない文字があります。"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    cfgworld w;
    std::string bad;
    std::string path = w.dir.write("BAD.CFG", r.bytes);
    EXPECT_EQ(cfg_read(w.cfg, w.tm.m, path, w.defaults, &bad), -2);
    EXPECT_EQ(bad, "初期設定ファイル " + path + r.says) << testing::show(bad);
    EXPECT_EQ(w.cfg.ttp, cfgdata{}.ttp);
  }
}

TEST(cfg_decode, tells_the_codings_apart) {
  struct row {
    const char* name;
    std::string bytes;
    cfgcoding coding;
  } rows[] = {
      {"ASCII", "TTP=3\r\n", cfgcoding::sjis},
      {"Shift-JIS kanji", "CST=東京\r\n", cfgcoding::sjis},
      {"Shift-JIS half-width kana", "CST=ｱｲｳ\r\n", cfgcoding::sjis},
      {"UTF-8 kanji", utf(u8"CST=東京\r\n"), cfgcoding::utf8},
      {"UTF-8 that also passes as Shift-JIS bytes", utf(u8"ＡＬＬ"), cfgcoding::utf8},
      {"an overlong UTF-8 form is no UTF-8: half-width kana", "CST=\xC0\xAF", cfgcoding::sjis},
      {"overlong UTF-8 and no Shift-JIS", "CST=\xF0\x80\x80\x80", cfgcoding::neither},
      {"UTF-8 surrogate", "CST=\xED\xA0\x80", cfgcoding::neither},
      {"empty", "", cfgcoding::sjis},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(cfg_decode(r.bytes).coding, r.coding);
  }
}

}  // namespace
}  // namespace kob
