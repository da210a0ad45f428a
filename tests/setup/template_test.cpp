// The KOB.CFG template: its keys and initial values, fixing by questions, the lines written.
#include "setup/setuptemplate.h"

#include <gtest/gtest.h>

#include "support/text.h"

namespace kob {
namespace {

TEST(template, key_lines_in_file_order_with_their_initial_values) {
  const std::vector<std::string> keys = {
      "EPS=0", "MSP=2", "MWA=1", "KBJ=N", "HLT=", "JAL=", "JAC=", "JAM=", "UZ1=a:\\HAMLOG\\USERLIST.USR", "ID1=",
      "UZ2=a:\\HAMLOG\\USER2.TXT", "ID2=", "UZ3=a:\\HAMLOG\\USER3.TXT", "ID3=", "UZ4=a:\\HAMLOG\\USER4.TXT", "ID4=",
      "UZ5=a:\\HAMLOG\\USER5.TXT", "ID5=", "EMT=#", "HAX=", "HAS=a:\\HAMLOG\\HAMLOG.DBS", "HAR=a:\\HAMLOG\\HAMLOG.DBR",
      "AJD=a:\\HAMLOG\\HAMLOG.MST", "HAN=a:\\HAMLOG\\HAMLOG.DX0", "CDN=a:\\HAMLOG\\HAMLOG.DX2",
      "FHN=a:\\HAMLOG\\HAMLOG.DX4", "TFG=2", "DBZ=1", "NBZ=1", "UBZ=1", "UPT=0", "LSZ=4000", "CAL=ＪＡ１×××",
      "LIN=70", "LFM=-1", "HIR=59", "MYR=59", "FRQ=14", "MOD=SSB", "QSL=J", "RMK=",
      "CWF=0", "CNO=-3", "MLN=", "CCC=2", "MMD=3", "JCC=2", "KEN=0", "CWP=1111111111111111",
      "AMP=1111111111111111", "CWB=", "AMB=", "NEN=", "CST=", "HIN=", "DFA=1",
      "MLT=#", "SUF=#", "NSH=#", "MLG=0", "IVP=0", "PRD=#", "CTG=#", "Ecc=",
      "TTP=", "NOP=", "MAP=", "MAN=", "IC0=", "IC1=", "IC2=", "IC3=", "HCS=", "HCE=", "HCD=", "HAP=", "UZP=",
      "U1C=", "U2C=", "U3C=", "U4C=", "U5C=", "U6C=", "U7C=", "U8C=", "U9C=", "U0C=", "EMC=", "CMP=", "PAS=",
      "P00=", "P01=", "P02=", "P03=", "P04=", "P05=", "P06=", "P07=", "P08=", "P09=", "P10=", "P11=", "P12=",
      "P13=", "P14=", "P15=",
      "RSX=-1", "RSS=&h03/&h03/mode_cwe/k/", "RSE=&h03/&h03/mode_ext/", "RSA=0", "R0V=807_S", "R0W=3ele_Yagi",
      "R0X=JA1ZZZ/1", "R0Y=ADRESS", "R0Z=NAMAE", "R01=CQ|CQ_CQ_CQTEST_DE_!X_TEST_", "R02=UR_No.|!C!P_UR!r!N_BK_",
      "R03=QSL_TU_", "R04=TU_DE|QSL_TU_DE_!X_TEST_", "R05=!C!P?_", "R06=DE_!X_", "R07=ﾀﾞﾌﾞﾘ|!C!P_QSOB4_TU_",
      "R08=E_E_", "R09=Bufｸﾘﾔ|&h03/&h03/k/", "RSF=", "RSG=", "RST=", "RSR=", "CNV="};
  setuptemplate tpl = setup_template("2003-01-04");
  std::vector<std::string> got, sections;
  for (const auto& l : tpl.lines) {
    EXPECT_LE(l.text.size(), static_cast<size_t>(tpl_text_max)) << testing::show(l.text);
    EXPECT_FALSE(l.fixed);
    if (tpl_iskey(l.text)) got.push_back(l.text);
    if (!l.text.empty() && l.text[0] == '[') sections.push_back(l.text.substr(0, l.text.find(']') + 1));
  }
  EXPECT_EQ(got, keys);
  EXPECT_EQ(sections, (std::vector<std::string>{"[USER-SET]", "[CONTEST-SET]", "[CRT-SET]", "[CW-SET]", "[CONV-TBL]"}));
  // The header: empty, the framed banner naming the build date, empty.
  EXPECT_EQ(tpl.lines[0].text, "");
  EXPECT_NE(tpl.lines[2].text.find("2003-01-04"), std::string::npos);
  EXPECT_EQ(tpl.lines[1].text.size(), tpl.lines[2].text.size());
  EXPECT_EQ(tpl.lines[4].text, "");
}

TEST(template, a_question_fixes_its_key_a_definition_does_not) {
  setuptemplate tpl = setup_template("d");
  EXPECT_EQ(setup_load(tpl, "MMD=6"), "MMD=6");
  EXPECT_EQ(setup_set(tpl, "MMD=4   "), "MMD=4");  // trailing blanks removed
  EXPECT_TRUE(setup_isfixed(tpl, "MMD="));
  EXPECT_EQ(setup_set(tpl, "MMD=2"), "");  // a later question is skipped
  EXPECT_EQ(setup_value(tpl, "MMD="), "4");
  EXPECT_EQ(setup_load(tpl, "MMD=9"), "MMD=9");  // loading does not look at the mark
  EXPECT_TRUE(setup_isfixed(tpl, "MMD="));
  EXPECT_EQ(setup_set(tpl, "XYZ=1"), "");
  EXPECT_EQ(setup_load(tpl, "MNO=1"), "");
  EXPECT_EQ(setup_find(tpl, "P1"), -1);
  // A value longer than the slot is cut to 79 bytes, never inside a double-byte character.
  std::string stored = setup_load(tpl, "RMK=" + std::string(74, 'x') + "全角");
  EXPECT_EQ(stored, "RMK=" + std::string(74, 'x'));
}

TEST(template, lines_written_to_kob_cfg) {
  setuptemplate tpl = setup_template("d");
  setup_closelists(tpl);
  std::vector<std::string> plain = setup_cfglines(tpl, "");
  std::vector<std::string> withnotes = setup_cfglines(tpl, " RST + 市郡番号\n 各 1 点\n");
  ASSERT_EQ(plain.size(), tpl.lines.size());
  EXPECT_EQ(plain[0], " ");  // a short line gets a blank in front
  EXPECT_EQ(plain[5], tpl.lines[5].text);
  // The contest's comments follow the header, closed by five blanks.
  ASSERT_EQ(withnotes.size(), plain.size() + 3);
  EXPECT_EQ(withnotes[5], " RST + 市郡番号");
  EXPECT_EQ(withnotes[6], " 各 1 点");
  EXPECT_EQ(withnotes[7], "     ");
  EXPECT_EQ(withnotes[8], plain[5]);
  auto has = [&](const std::string& line) { return std::find(plain.begin(), plain.end(), line) != plain.end(); };
  EXPECT_TRUE(has(" RMK="));   // empty: no key line for the logger
  EXPECT_TRUE(has("EMT=#"));
  EXPECT_TRUE(has("RSF=#"));
  EXPECT_TRUE(has("CNV=#"));
  EXPECT_TRUE(has("UZ1=a:\\HAMLOG\\USERLIST.USR"));  // a list with a name keeps it
  EXPECT_FALSE(has("UZ6=#"));                        // not a line of the template
}

}  // namespace
}  // namespace kob
