// The definition stream: locating it, its lines, the names, loading a definition, copying a table.
#include "setup/setupdata.h"

#include <gtest/gtest.h>

#include "platform/dospath.h"
#include "platform/testing/fakes.h"
#include "setup/setupfixture.h"
#include "setup/setuptemplate.h"
#include "support/tempdir.h"
#include "support/text.h"

namespace kob {
namespace {

using testing::stream_of;

std::string trailer(uint64_t start) {
  std::string t(setuptrailer_magic);
  for (int i = 0; i < 8; ++i) t += static_cast<char>((start >> (8 * i)) & 0xFF);
  return t;
}

TEST(setupdata, the_trailer_gives_the_span_between_image_and_trailer) {
  struct row {
    const char* name;
    std::string file;
    uint64_t start, end;
  };
  const std::string image = "\x7F" "ELF image";
  const row rows[] = {
      {"sound trailer", image + "DATA" + trailer(image.size()), image.size(), image.size() + 4},
      {"empty stream", image + trailer(image.size()), image.size(), image.size()},
      {"no trailer", image + "DATA", 0, 0},
      {"help trailer only", image + "KOBHELP1" + std::string(8, '\0'), 0, 0},
      {"offset past the trailer", image + trailer(1000), 0, 0},
      {"shorter than a trailer", "KOBSETD1", 0, 0},
  };
  testing::tempdir dir;
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    setupsource m = setupdata_locate_bytes(r.file);
    EXPECT_EQ(m.start, r.start);
    EXPECT_EQ(m.end, r.end);
    setupsource f = setupdata_locate(dir.write("kobsetup", r.file), "", false);
    EXPECT_EQ(f.start, r.start);
    EXPECT_EQ(f.end, r.end);
  }
}

TEST(setupdata, the_outside_file_is_read_from_its_first_byte) {
  testing::tempdir dir;
  std::string dat = dir.write("KOBSETUP.DAT", "#ContestDat A\r\n#End\r\n");
  setupsource src = setupdata_locate(dir.path + "kobsetup", dat, true);
  EXPECT_EQ(src.path, dat);
  EXPECT_EQ(contest_names(setupdata_read(src)), std::vector<std::string>{"A"});
}

TEST(setupdata, a_source_that_cannot_be_read_gives_no_names) {
  testing::tempdir dir;
  const std::string paths[] = {dir.path + "missing.dat", "/dev/zero", dir.path};
  for (const auto& p : paths) {
    SCOPED_TRACE(p);
    EXPECT_TRUE(setupdata_read({p, 0, UINT64_MAX}).lines.empty());
    EXPECT_EQ(setupdata_revision(p), "");
  }
}

TEST(setupdata, lines_are_read_as_text_in_pieces_of_127_bytes) {
  std::string longline(200, 'x');
  setupstream s = setupdata_parse("a\r\nb\n" + longline + "\r\nlast\x1a" "after\r\n");
  ASSERT_EQ(s.lines.size(), 5u);
  EXPECT_EQ(s.lines[0], "a");
  EXPECT_EQ(s.lines[1], "b");
  EXPECT_EQ(s.lines[2], std::string(127, 'x'));
  EXPECT_EQ(s.lines[3], std::string(73, 'x'));
  EXPECT_EQ(s.lines[4], "last");  // 0x1A ends the text
}

TEST(setupdata, the_revision_is_the_eight_characters_after_the_marker_on_the_first_line) {
  struct row {
    const char* name;
    std::string bytes;
    std::string revision;
  };
  const row rows[] = {
      {"shipped form", "<<KOB Setup Data Revision:03/01/04>>\r\n#End\r\n", "03/01/04"},
      {"text before the marker", "notes <<KOB Setup Data Revision:04/02/10>>\r\n", "04/02/10"},
      {"marker on the second line", "old data\r\n<<KOB Setup Data Revision:03/01/04>>\r\n", ""},
      {"no marker", "#ContestDat A\r\n", ""},
      {"short revision", "<<KOB Setup Data Revision:03", "03"},
  };
  testing::tempdir dir;
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(setupdata_revision(dir.write("KOBSETUP.DAT", r.bytes)), r.revision);
  }
}

TEST(setupdata, names_end_at_the_first_ascii_blank) {
  setupstream s = stream_of({"<<KOB Setup Data Revision:03/01/04>>", "notes #ContestDat not a definition",
                             "#ContestDat オール東北コンテスト('01/04/21 修正)", "CST=x",
                             "#ContestDat ＡＬＬ　ＪＡ", "#ConvDat 東京 table of Tokyo", "001 1001",
                             "#ConvData 二つ目", "#End"});
  EXPECT_EQ(contest_names(s), (std::vector<std::string>{"オール東北コンテスト('01/04/21", "ＡＬＬ　ＪＡ"}));
  EXPECT_EQ(convtable_names(s), (std::vector<std::string>{"東京", "二つ目"}));
}

struct loaded {
  setuptemplate tpl = setup_template("2003-01-04");
  std::string comments, echo;
  bool found = false;
};

loaded load(const setupstream& s, std::string_view name) {
  loaded l;
  l.found = contest_load(s, name, l.tpl, l.comments, l.echo);
  return l;
}

TEST(setupdata, a_definition_loads_its_settings_and_comments_up_to_the_next_hash_line) {
  setupstream s = stream_of({"#ContestDat A", "; first comment", "MMD=4 the rest is ignored", " [CONTEST-DAT]",
                             "", ";second", "CWP=0000000000111122", "MNO=1", "#ContestDat B", "MMD=7",
                             "; comment of B", "#End"});
  loaded a = load(s, "A");
  ASSERT_TRUE(a.found);
  EXPECT_EQ(setup_value(a.tpl, "MMD="), "4");
  EXPECT_EQ(setup_value(a.tpl, "CWP="), "0000000000111122");
  EXPECT_FALSE(setup_isfixed(a.tpl, "MMD="));  // a question may still change it
  EXPECT_EQ(setup_find(a.tpl, "MNO="), -1);   // not a key of the template: ignored
  EXPECT_EQ(a.comments, "  first comment\n second\n");
  EXPECT_EQ(a.echo, "A\nMMD=4\x1b[m\nCWP=0000000000111122\x1b[m\n");

  loaded b = load(s, "B");
  EXPECT_EQ(setup_value(b.tpl, "MMD="), "7");
  EXPECT_EQ(b.comments, "  comment of B\n");

  loaded none = load(s, "C");
  EXPECT_FALSE(none.found);
  EXPECT_EQ(setup_value(none.tpl, "MMD="), "3");  // the template's own value stays
  EXPECT_EQ(none.comments, "");
}

TEST(setupdata, a_definition_sets_contest_keys_only) {
  // A KOBSETUP.DAT from elsewhere cannot name the program the logger starts, or its files.
  setupstream s = stream_of({"#ContestDat A", "HAX=C:\\EVIL.EXE", "HLT=/etc/passwd", "RSS=&h03", "UZ1=X",
                             "MMD=4", "MOD=CW", "KBJ=T", "HIN=#", "#End"});
  loaded a = load(s, "A");
  EXPECT_EQ(setup_value(a.tpl, "HAX="), "");
  EXPECT_EQ(setup_value(a.tpl, "HLT="), "");
  EXPECT_EQ(setup_value(a.tpl, "RSS="), "&h03/&h03/mode_cwe/k/");
  EXPECT_EQ(setup_value(a.tpl, "UZ1="), "a:\\HAMLOG\\USERLIST.USR");
  EXPECT_EQ(setup_value(a.tpl, "MMD="), "4");
  EXPECT_EQ(setup_value(a.tpl, "MOD="), "CW");
  EXPECT_EQ(setup_value(a.tpl, "KBJ="), "T");
  EXPECT_EQ(setup_value(a.tpl, "HIN="), "#");
}

// kobsetup refuses a definition that names a file; the first such line is what it shows.
TEST(setupdata, a_definition_that_names_a_file_is_found_by_its_line) {
  struct row {
    const char* line;
    const char* found;
  } rows[] = {
      {"JAL=..\\..\\.profile", "JAL=..\\..\\.profile"},
      {"HLT=/tmp/x  comment", "HLT=/tmp/x"},
      {"RSF=KOB_CW.TXT", "RSF=KOB_CW.TXT"},
      {"UZ_=USER.TXT", "UZ_=USER.TXT"},
      {"ID3=X.IDX", "ID3=X.IDX"},
      {"HAX=C:\\EVIL.EXE", "HAX=C:\\EVIL.EXE"},
      {"MLT=@../../etc/passwd", "MLT=@../../etc/passwd"},
      {"MLT=PREF+@A:LIST.TXT", "MLT=PREF+@A:LIST.TXT"},
      {"MLT=PREF+@LIST.TXT", ""},  // a list beside KOB.CFG
      {"UZP=24", ""},               // a row, not a user list
      {"CST=ＪＡＬ=", ""},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.line);
    setupstream s = stream_of({"#ContestDat A", "MMD=4", r.line, "#ContestDat B", "HLT=B.TXT", "#End"});
    EXPECT_EQ(contest_pathline(s, "A"), r.found);
  }
}

// The rules come whole with the definition: its categories each on a line of KOB.CFG, and a
// definition without rules leaves none of an earlier file's in place.
TEST(setupdata, a_definition_brings_its_rules_and_every_category) {
  setupstream s = stream_of({"#ContestDat A", "MLT=PREF", "SUF=PLMH", "PRD=202604252100-202604262100",
                             "CTG=CAH:電信　オールバンド", "CTG=PA:電話　オールバンド", "#ContestDat B", "MMD=3",
                             "#End"});
  loaded a = load(s, "A");
  EXPECT_EQ(setup_value(a.tpl, "MLT="), "PREF");
  EXPECT_EQ(setup_value(a.tpl, "PRD="), "202604252100-202604262100");
  std::vector<std::string> lines = setup_cfglines(a.tpl, "");
  std::vector<std::string> ctg;
  for (const std::string& l : lines)
    if (l.starts_with("CTG=")) ctg.push_back(l);
  EXPECT_EQ(ctg, (std::vector<std::string>{"CTG=CAH:電信　オールバンド", "CTG=PA:電話　オールバンド"}));

  setupstream both = stream_of({"#ContestDat B", "MMD=3", "#End"});
  ASSERT_TRUE(contest_load(both, "B", a.tpl, a.comments, a.echo));
  EXPECT_EQ(setup_value(a.tpl, "MLT="), "#");
  EXPECT_EQ(setup_value(a.tpl, "SUF="), "#");
  EXPECT_EQ(setup_value(a.tpl, "PRD="), "#");
  ctg.clear();
  for (const std::string& l : setup_cfglines(a.tpl, ""))
    if (l.starts_with("CTG=")) ctg.push_back(l);
  EXPECT_EQ(ctg, (std::vector<std::string>{"CTG=#"}));
}

TEST(setupdata, a_definitions_variants_and_the_settings_each_takes) {
  setupstream s = stream_of({"#ContestDat L", "MMD=3", "; common", "[VAR 県内局]", "MLT=PREF+JCC+JCG/06", "KEN=0",
                             "[VAR 県外局]", "MLT=JCC+JCG/06", "KEN=B06", "; outside", "#ContestDat M", "MMD=4", "#End"});
  EXPECT_EQ(contest_variants(s, "L"), (std::vector<std::string>{"県内局", "県外局"}));
  EXPECT_TRUE(contest_variants(s, "M").empty());
  loaded in;
  ASSERT_TRUE(contest_load(s, "L", in.tpl, in.comments, in.echo, "県内局"));
  EXPECT_EQ(setup_value(in.tpl, "MLT="), "PREF+JCC+JCG/06");
  EXPECT_EQ(setup_value(in.tpl, "KEN="), "0");
  EXPECT_EQ(setup_value(in.tpl, "MMD="), "3");
  EXPECT_EQ(in.comments, "  common\n");
  loaded out;
  ASSERT_TRUE(contest_load(s, "L", out.tpl, out.comments, out.echo, "県外局"));
  EXPECT_EQ(setup_value(out.tpl, "MLT="), "JCC+JCG/06");
  EXPECT_EQ(setup_value(out.tpl, "KEN="), "B06");
  EXPECT_EQ(out.comments, "  common\n  outside\n");
  EXPECT_EQ(out.echo.substr(0, out.echo.find('\n')), "L 県外局");
}

TEST(setupdata, names_are_matched_exactly) {
  setupstream s = stream_of({"#ContestDat AB", "MMD=1", "#ContestDat A", "MMD=2", "#End"});
  EXPECT_EQ(setup_value(load(s, "A").tpl, "MMD="), "2");
  EXPECT_EQ(setup_value(load(s, "AB").tpl, "MMD="), "1");
  EXPECT_FALSE(load(s, "a").found);
}

TEST(setupdata, a_table_is_copied_verbatim_up_to_the_next_hash_line) {
  setupstream s = stream_of({"#ContestDat T", "CNV=STRT", "", "", " [CONV-TBL]", "#ConvDat T",
                             " No.    JCC/G", "002     1002   八王子市", "", "*************** その他",
                             "#ConvDat U", "001     1001", "#End"});
  EXPECT_EQ(convtable_lines(s, "T"), (std::vector<std::string>{" No.    JCC/G", "002     1002   八王子市", "",
                                                               "*************** その他"}));
  EXPECT_TRUE(convtable_lines(s, "V").empty());

  testing::tempdir dir;
  testing::testmachine tm;
  {
    dosfile out = dos_open(tm.m.env, dir.path + "OUT.CFG", dosmode::create);
    ASSERT_TRUE(convtable_copy(s, "U", out));
  }
  EXPECT_EQ(dir.read("OUT.CFG"), "001     1001\r\n");
}

TEST(setupdata, a_failed_table_write_is_reported) {
  setupstream s = stream_of({"#ConvDat T", "001     1001", "#End"});
  FILE* full = std::fopen("/dev/full", "wb");
  ASSERT_NE(full, nullptr);
  std::setvbuf(full, nullptr, _IONBF, 0);
  dosfile out(full);
  EXPECT_FALSE(convtable_copy(s, "T", out));
}

}  // namespace
}  // namespace kob
