// The configuration reader: values by key type, ranges and fallbacks, list keys, notes, line rules.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <set>

#include "cfg/cfgkeys.h"
#include "cfg/cfgfixture.h"
#include "support/deadline.h"
#include "term/sjtext.h"

namespace kob {
namespace {

using testing::cfgfixture;

struct numcase {
  const char* file;
  std::function<int(const cfgdata&)> get;
  int want;
};

TEST_F(cfgfixture, numbers_take_their_range_or_the_fallback) {
  const numcase cases[] = {
      {"TTP=0\n", [](auto& c) { return c.ttp; }, 1},
      {"TTP=3 comment\n", [](auto& c) { return c.ttp; }, 3},
      {"TTP= +5\n", [](auto& c) { return c.ttp; }, 5},
      {"TTP=65537\n", [](auto& c) { return c.ttp; }, 1},  // no wrap into the range
      {"TTP=99999999999999999999999\n", [](auto& c) { return c.ttp; }, 1},
      {"NOP=abc\n", [](auto& c) { return c.nop; }, 7},
      {"MLN=30\n", [](auto& c) { return c.mln; }, 11},
      {"MLN=\n", [](auto& c) { return c.mln; }, 11},  // five bytes: a key line with no number
      {"MLN=", [](auto& c) { return c.mln; }, 26},    // four bytes: skipped
      {"MLN=26\n", [](auto& c) { return c.mln; }, 26},
      {"LSZ=50\n", [](auto& c) { return c.lsz; }, 4000},
      {"LSZ=100\n", [](auto& c) { return c.lsz; }, 100},
      {"LSZ=4001\n", [](auto& c) { return c.lsz; }, 4001},
      {"LSZ=65535\n", [](auto& c) { return c.lsz; }, 65535},
      {"LSZ=65536\n", [](auto& c) { return c.lsz; }, 4000},
      {"LSZ=99\n", [](auto& c) { return c.lsz; }, 4000},
      {"LFM=-2\n", [](auto& c) { return c.lfm; }, -1},
      {"LFM=0\n", [](auto& c) { return c.lfm; }, 0},
      {"LIN=53\n", [](auto& c) { return c.lin; }, 70},
      {"CNO=-4\n", [](auto& c) { return c.cno; }, -3},
      {"CNO=-2\n", [](auto& c) { return c.cno; }, -2},
      {"RSA=29\n", [](auto& c) { return c.rsa; }, 0},
      {"RSA=600\n", [](auto& c) { return c.rsa; }, 600},
      {"RSX=13\n", [](auto& c) { return c.rsx; }, -1},
      {"RSX=12\n", [](auto& c) { return c.rsx; }, 12},
      {"MMD=12\n", [](auto& c) { return c.mmd; }, 0},
      {"JCC=3\n", [](auto& c) { return c.jcc; }, 0},
      {"TFG=3\n", [](auto& c) { return c.tfg; }, 0},
      {"CCC=-1\n", [](auto& c) { return c.ccc; }, 2},
      {"PAS=2\n", [](auto& c) { return c.pas; }, 1},
      {"P01=FFF\n", [](auto& c) { return c.pal[1]; }, 0xFFF},
      {"P01=ffe\n", [](auto& c) { return c.pal[1]; }, 0xFFE},
      {"P01=1000\n", [](auto& c) { return c.pal[1]; }, 0x070},
      {"P15=0F0 green\n", [](auto& c) { return c.pal[15]; }, 0x0F0},
      {"P02= 0F0\n", [](auto& c) { return c.pal[2]; }, 0},  // the digits must stand at the start
      {"TTP=2\r\nTTP=4\r\n", [](auto& c) { return c.ttp; }, 4},
      {"ttp=5\n", [](auto& c) { return c.ttp; }, 1},  // keys are case-sensitive
  };
  for (const numcase& c : cases) {
    SCOPED_TRACE(c.file);
    logrec d;
    testing::testmachine tm;
    cfgdata cfg;
    cfg_read(cfg, tm.m, dir.write("N.CFG", c.file), d);
    EXPECT_EQ(c.get(cfg), c.want);
  }
}

TEST_F(cfgfixture, colour_numbers_become_attribute_bytes) {
  struct colourcase {
    const char* file;
    std::function<uint8_t(const cfgdata&)> get;
    uint8_t want;
  } cases[] = {
      {"MAN=1\n", [](auto& c) { return c.man; }, 0x21},
      {"MAN=2\n", [](auto& c) { return c.man; }, 0x41},
      {"HCS=3\n", [](auto& c) { return c.hcs; }, 0x61},
      {"HCE=4\n", [](auto& c) { return c.hce; }, 0x81},
      {"HCD=5\n", [](auto& c) { return c.hcd; }, 0xA1},
      {"RST=6\n", [](auto& c) { return c.rst; }, 0xC1},
      {"RSR=7\n", [](auto& c) { return c.rsr; }, 0xE1},
      {"MAN=0\n", [](auto& c) { return c.man; }, 0xE1},
      {"MAN=8\n", [](auto& c) { return c.man; }, 0xE1},
      {"MAN=x\n", [](auto& c) { return c.man; }, 0xE1},
      {"IC0=1\n", [](auto& c) { return c.ic[0]; }, 0x25},
      {"IC1=4\n", [](auto& c) { return c.ic[1]; }, 0x85},
      {"IC3=9\n", [](auto& c) { return c.ic[3]; }, 0xE5},
      {"U3C=6\n", [](auto& c) { return c.ucol[3]; }, 0xC1},
      {"U9C=1\n", [](auto& c) { return c.ucol[9]; }, 0x21},
  };
  for (const colourcase& c : cases) {
    SCOPED_TRACE(c.file);
    testing::testmachine tm;
    cfgdata cfg;
    logrec d;
    cfg_read(cfg, tm.m, dir.write("C.CFG", c.file), d);
    EXPECT_EQ(c.get(cfg), c.want);
  }
}

TEST_F(cfgfixture, a_fresh_record_holds_the_initial_values) {
  cfgdata c;
  EXPECT_EQ(c.ttp, 1);
  EXPECT_EQ(c.nop, 7);
  EXPECT_EQ(c.cmp, 25);
  EXPECT_EQ(c.tfg, 2);
  EXPECT_EQ(c.mln, 26);
  EXPECT_EQ(c.mmd, 3);
  EXPECT_EQ(c.jcc, 2);
  EXPECT_EQ(c.lin, 58);
  EXPECT_EQ(c.lfm, -1);
  EXPECT_EQ(c.rsx, -1);
  EXPECT_EQ(c.rsg, 1);
  EXPECT_EQ(c.lsz, 4000);
  EXPECT_EQ(c.pal[0], 0x000);
  EXPECT_EQ(c.pal[2], 0x90B);
  EXPECT_EQ(c.pal[15], 0xFF7);
  EXPECT_EQ(c.man, 0x21);
  EXPECT_EQ(c.hcd, 0x61);
  EXPECT_EQ(c.ic[0], 0x85);
  EXPECT_EQ(c.ic[3], 0xE5);
  EXPECT_EQ(c.ucol[0], 0xE1);
  EXPECT_EQ(c.ucol[2], 0x81);
  EXPECT_EQ(c.emc[1], 0xA1);
  EXPECT_EQ(c.emc[9], 0x41);
  EXPECT_EQ(c.hlt, "KOB_LOG.TXT");
  EXPECT_EQ(c.fhn, "FHED.NDX");
  EXPECT_EQ(c.rsf, "#");
  EXPECT_EQ(c.ken, "0");
  EXPECT_EQ(c.nen, "ＸＸＸＸ");
  EXPECT_EQ(c.cst, "ＸＸＸＸＸＸＸＸ");
  EXPECT_EQ(c.email[e_cy], "著名");
  EXPECT_EQ(c.uz[9], "#");
  EXPECT_EQ(c.emt[0], "#");
  EXPECT_EQ(c.id[0], "KOB_UZ01.IDX");
  EXPECT_EQ(c.id[9], "KOB_UZ10.IDX");
  EXPECT_EQ(c.cwp[1], 1);
  EXPECT_EQ(c.cwp[16], 1);
  EXPECT_EQ(c.cwp[17], 0);
  EXPECT_EQ(c.amb[16], 2);
  EXPECT_FALSE(c.cnv);
}

TEST_F(cfgfixture, words_lines_and_their_limits) {
  struct textcase {
    const char* name;
    std::string file;
    std::function<std::string(const cfgdata&)> get;
    std::string want;
  } cases[] = {
      {"word stops at a blank", "HLT=MY LOG.TXT\n", [](auto& c) { return c.hlt; }, "MY"},
      {"leading blanks", "HAS=  D:\\HAMLOG\\HAMLOG.DBS  \r\n", [](auto& c) { return c.has; },
       "D:\\HAMLOG\\HAMLOG.DBS"},
      {"file name 79", "JAL=" + std::string(100, 'A') + "\n", [](auto& c) { return c.jal; },
       std::string(79, 'A')},
      {"NEN 9", "NEN=１９９９ねん\n", [](auto& c) { return c.nen; }, "１９９９"},  // 9th byte splits
      {"CST 35", "CST=" + std::string(40, 'C') + "\n", [](auto& c) { return c.cst; },
       std::string(35, 'C')},
      {"CAL 23 never splits", "CAL=ＪＡ１ＺＺＺ／ＰＯＲＴＡＢＬＥ\n", [](auto& c) { return c.cal; },
       "ＪＡ１ＺＺＺ／ＰＯＲＴ"},
      {"KEN 63", "KEN=B" + std::string(70, '1') + "\n", [](auto& c) { return c.ken; },
       "B" + std::string(62, '1')},
      {"CW memory", "R01=CQ TEST\nR0Z=TU\n", [](auto& c) { return c.rmem[0] + "|" + c.rmem[13]; },
       "CQ|TU"},
      {"empty word", "RSS=\n", [](auto& c) { return c.rss; }, ""},
      {"line keeps blanks", "Eop= 山田  太郎 \r\n", [](auto& c) { return c.email[e_op]; },
       " 山田  太郎 "},
      {"line of 123 bytes", "Ead=" + std::string(150, 'x') + "\n",
       [](auto& c) { return c.email[e_ad]; }, std::string(123, 'x')},
      {"KBJ", "KBJ=R\n", [](auto& c) { return c.kbj; }, "R"},
  };
  for (const textcase& c : cases) {
    SCOPED_TRACE(c.name);
    testing::testmachine tm;
    cfgdata cfg;
    logrec d;
    cfg_read(cfg, tm.m, dir.write("W.CFG", c.file), d);
    EXPECT_EQ(c.get(cfg), c.want) << testing::show(c.get(cfg));
  }
}

TEST_F(cfgfixture, point_strings_set_only_the_positions_given) {
  read("CWP=9\nAMP=1a3\nCWB=" + std::string(70, '7') + "\n");
  EXPECT_EQ(cfg.cwp[1], 9);
  for (int band = 2; band <= 16; ++band) EXPECT_EQ(cfg.cwp[band], 1) << band;
  EXPECT_EQ(cfg.amp[1], 1);
  EXPECT_EQ(cfg.amp[2], 0);  // a non-digit gives 0
  EXPECT_EQ(cfg.amp[3], 3);
  EXPECT_EQ(cfg.amp[4], 1);
  EXPECT_EQ(cfg.cwb[63], 7);
  EXPECT_EQ(cfg.cwb[0], 0);
  EXPECT_EQ(cfg.amb[1], 2);
}

TEST_F(cfgfixture, station_defaults_fill_the_defaults_entry_to_their_widths) {
  read("HIR=5999\nHIN=#13M\nMYR=59\nFRQ=7\nMOD=SSB\nQSL=J\nRMK=" + std::string(60, 'r') + "\n"
       "MLN=11\nHIN=%TOKYO\n" "MLN=26\n");
  EXPECT_EQ(defaults.get(f_hisrst), "599");
  EXPECT_EQ(defaults.get(f_myrst), "59 ");
  EXPECT_EQ(defaults.get(f_freq), "7   ");
  EXPECT_EQ(defaults.get(f_mode), "SSB");
  EXPECT_EQ(defaults.get(f_qsl), "J");
  EXPECT_EQ(defaults.get(f_remarks), std::string(54, 'r'));
  // HIN= takes the MLN= in force when its line is read.
  EXPECT_EQ(defaults.get(f_sentno), "%TOKYO     ");
}

TEST_F(cfgfixture, user_lists_take_their_index_from_the_id_line_after_them) {
  read("ID1=EARLY.IDX\nUZ_=USER1.TXT\nID1=A.IDX\nUZ_=USER2.TXT\nUZ3=USER3.TXT\nIDx=B\nUZP=23\n");
  EXPECT_EQ(cfg.uz[0], "USER1.TXT");
  EXPECT_EQ(cfg.id[0], "A.IDX");
  EXPECT_EQ(cfg.uz[1], "USER2.TXT");
  EXPECT_EQ(cfg.id[1], "KOB_UZ02.IDX");
  EXPECT_EQ(cfg.uz[2], "USER3.TXT");
  EXPECT_EQ(cfg.id[2], "KOB_UZ03.IDX");  // a value shorter than 2 bytes is ignored
  EXPECT_EQ(cfg.uzcount, 3);
  EXPECT_EQ(cfg.uzp, 23);  // UZP= is the row key, not a list
  EXPECT_EQ(cfg.uz[3], "#");
}

TEST_F(cfgfixture, list_counters_run_on_across_files_and_stop_at_ten) {
  read("UZ1=A.TXT\nEMT=E1.LST\nEMC=3\n", "ONE.CFG");
  std::string second;
  for (int i = 0; i < 11; ++i) second += "UZ_=U" + std::to_string(i) + ".TXT\nEMT=F" + std::to_string(i) + "\nEMC=4\n";
  second += "IDZ=LATE.IDX\n";
  read(second, "TWO.CFG");
  EXPECT_EQ(cfg.uz[0], "A.TXT");
  EXPECT_EQ(cfg.uz[1], "U0.TXT");
  EXPECT_EQ(cfg.uz[9], "U8.TXT");
  EXPECT_EQ(cfg.uzcount, 10);
  EXPECT_EQ(cfg.id[9], "KOB_UZ10.IDX") << "the ID line of a dropped list changes no other list";
  EXPECT_EQ(cfg.emt[0], "E1.LST");
  EXPECT_EQ(cfg.emt[9], "F8");
  EXPECT_EQ(cfg.emc[0], 0x61);
  EXPECT_EQ(cfg.emc[1], 0x81);
  EXPECT_EQ(cfg.emccount, 10);
}

TEST_F(cfgfixture, header_notes_are_the_lines_before_the_first_key_or_section) {
  read(";  KOB.CFG\r\n; 1999 contest\r\n#third\r\n[USER-SET]\r\n; not a note\r\nTTP=1\r\n");
  ASSERT_EQ(cfg.notes.size(), 3u);
  EXPECT_EQ(cfg.notes[0], "  KOB.CFG");
  EXPECT_EQ(cfg.notes[1], " 1999 contest");
  EXPECT_EQ(cfg.notes[2], "third");
}

TEST_F(cfgfixture, header_notes_rules) {
  struct notecase {
    const char* name;
    const char* file;
    std::vector<std::string> notes;
  } cases[] = {
      {"a key line ends them", ";one\nMLN=20\n;two\n", {"one"}},
      {"unknown keys are notes", "XYZ=1\n;two\n", {"YZ=1", "two"}},
      {"short lines are skipped", ";a\n;bcdef\n", {"bcdef"}},
      {"any first byte is dropped", "** stars\n", {"* stars"}},
      {"a CNV line ends them", "CNV=XYZ\n;after\n", {}},
  };
  for (const notecase& c : cases) {
    SCOPED_TRACE(c.name);
    testing::testmachine tm;
    cfgdata cfg;
    logrec d;
    cfg_read(cfg, tm.m, dir.write("H.CFG", c.file), d);
    EXPECT_EQ(cfg.notes, c.notes);
  }
}

TEST_F(cfgfixture, header_notes_come_from_every_file_up_to_twenty) {
  std::string many;
  for (int i = 0; i < 15; ++i) many += ";note " + std::to_string(i) + "\n";
  read(many + "TTP=1\n", "A.CFG");
  read(many, "B.CFG");
  ASSERT_EQ(cfg.notes.size(), 20u);
  EXPECT_EQ(cfg.notes[14], "note 14");
  EXPECT_EQ(cfg.notes[15], "note 0");
  EXPECT_EQ(cfg.notes[19], "note 4");
}

TEST_F(cfgfixture, a_long_line_is_read_as_several) {
  // 127 bytes per read: the rest of the line comes as a line of its own, here a key line.
  read(";" + std::string(126, 'x') + "TTP=5\n" + "RMK=" + std::string(130, 'y') + "\n");
  EXPECT_EQ(cfg.ttp, 5);
  EXPECT_EQ(defaults.get(f_remarks), std::string(54, 'y'));
  ASSERT_EQ(cfg.notes.size(), 1u);
  EXPECT_EQ(cfg.notes[0], std::string(126, 'x'));
}

TEST_F(cfgfixture, an_eof_byte_ends_the_file) {
  read(std::string("TTP=2\r\nNOP=9\r\n\x1A") + "TTP=3\r\n");
  EXPECT_EQ(cfg.ttp, 2);
  EXPECT_EQ(cfg.nop, 9);
  read(std::string("MLN=12\x1A\r\nMLN=13\r\n"));
  EXPECT_EQ(cfg.mln, 12);
}

TEST_F(cfgfixture, lines_after_cnv_strt_are_never_keys) {
  read("TTP=2\nCNV=STRT\nTTP=9   1002\nHIN=#   1003\n");
  EXPECT_EQ(cfg.ttp, 2);
  EXPECT_TRUE(cfg.cnv);
  EXPECT_EQ(cfg.cnvtab.count, 2);
  EXPECT_EQ(cnv_lookup(cfg.cnvtab, "TTP=9"), "1002  ");
  EXPECT_EQ(rtrimmed(defaults.get(f_sentno)), "");
}

TEST_F(cfgfixture, other_cnv_values_are_ignored_and_reading_goes_on) {
  read("CNV=strt\nTTP=2\nCNV=#\nTTP=3\n");
  EXPECT_EQ(cfg.ttp, 2) << "CNV=# stops reading the file";
  EXPECT_FALSE(cfg.cnv);
}

TEST_F(cfgfixture, each_file_prints_its_loading_line) {
  std::string a = dir.write("A.CFG", "TTP=2\n");
  EXPECT_EQ(cfg_read(cfg, tm.m, a, defaults), 0);
  EXPECT_EQ(cfg_read(cfg, tm.m, dir.path + "MISSING.CFG", defaults), -1);
  EXPECT_EQ(screen(0, 2), testing::utf(u8"初期設定ファイル=") + a + testing::utf(u8" 読込中。|初期設定ファイル=") +
                              dir.path + testing::utf(u8"MISSING.CFG 読込中。|    初期設定ファィル読込失敗。"));
  int col = static_cast<int>(std::string_view("初期設定ファイル=").size());
  EXPECT_EQ(tm.attr(col, 0), attr_cyan);
  EXPECT_EQ(tm.attr(col - 1, 0), attr_white);
  EXPECT_EQ(cfg.ttp, 2);
}

TEST_F(cfgfixture, only_a_plain_file_is_read) {
  dir.write("ADIR/X", "");
  std::string fifo = dir.path + "KOB.CFG";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (std::string name : {dir.path + "ADIR", std::string("/dev/zero"), fifo}) {
    SCOPED_TRACE(name);
    // In a child with a deadline: an open of the FIFO that waited for a writer would never end.
    auto status = testing::in_child([&] {
      testing::cfgworld w;
      int r = cfg_read(w.cfg, w.tm.m, name, w.defaults);
      return r == -1 && w.screen(1, 1) == testing::utf(u8"    初期設定ファィル読込失敗。") ? 0 : 1;
    }, 5000);
    ASSERT_TRUE(status.has_value()) << "the reader waited";
    EXPECT_EQ(*status, 0);
  }
}

TEST_F(cfgfixture, every_key_of_the_table_is_found_by_its_own_name) {
  for (const cfgkey& k : cfg_keys()) {
    std::string key = k.key;
    if (key[2] == '?') key[2] = '_';
    SCOPED_TRACE(key);
    EXPECT_EQ(cfg_findkey(key), &k);
  }
  EXPECT_EQ(cfg_findkey("UZP="), cfg_findkey("UZP="));
  EXPECT_EQ(cfg_findkey("UZP=")->kind, cfgkind::num);
  EXPECT_EQ(cfg_findkey("UZ9=")->kind, cfgkind::uz);
  EXPECT_EQ(cfg_findkey("eop="), nullptr);
}

// kob --help-keys: each key's line says what it takes, the next what it means, in plain ASCII
// words of its own (the initial texts stay as the file would hold them).
TEST_F(cfgfixture, the_key_help_gives_every_key_what_it_takes_and_means) {
  std::string help = cfg_keyhelp();
  std::set<std::string> meanings;
  for (const cfgkey& k : cfg_keys()) {
    SCOPED_TRACE(k.key);
    ASSERT_NE(k.meaning, nullptr);
    std::string m = k.meaning;
    EXPECT_GT(m.size(), 8u);
    for (char c : m) EXPECT_TRUE(c >= 0x20 && c < 0x7f) << m;
    EXPECT_TRUE(meanings.insert(m).second) << "two keys share the meaning " << m;
    EXPECT_NE(help.find(std::string(k.key, 4) + "  "), std::string::npos);
    EXPECT_NE(help.find("\n      " + m + "\n"), std::string::npos);
  }
  struct row {
    const char* key;
    const char* takes;
  } rows[] = {
      {"TTP=", "number 1..25 (else 1), initial 1"},
      {"LFM=", "number 0..160 (else -1), initial -1"},
      {"P02=", "hex 000..FFF (else 444), initial 90B"},
      {"IC0=", "colour 1..7 (else 7) in reverse, initial 4"},
      {"HLT=", "word of at most 79 bytes, initial \"KOB_LOG.TXT\""},
      {"HIN=", "word, MLN= bytes in the field"},
      {"CWB=", "a digit for each band (position), initial 2"},
      {"UZ?=", "file name, once a list"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.key);
    EXPECT_NE(help.find(std::string(r.key) + "  " + r.takes + "\n"), std::string::npos);
  }
}

}  // namespace
}  // namespace kob
