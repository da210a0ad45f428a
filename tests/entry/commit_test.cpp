// Committing a contact: the record's bytes, the log area, the refusals, "S" and "D", the serial number.
#include <gtest/gtest.h>

#include <fstream>

#include "entry/logarea.h"
#include "platform/sjis.h"
#include "entryfixture.h"
#include "term/conout.h"
#include "term/sjtext.h"

namespace kob {
namespace {

using namespace testing;

constexpr const char* station = "HIN=10M\r\nHIR=599\r\nMYR=599\r\nFRQ=7\r\nMOD=CW\r\nQSL=J\r\nMLN=11\r\nMMD=4\r\nCNO=-1\r\nJCC=0\r\n";

TEST_F(entryfixture, a_commit_writes_the_record_and_scrolls_the_log_area) {
  std::string five;
  for (int i = 0; i < 5; ++i) five += logline("JA2XYZ");
  configure(station, five);  // the log area (five rows) is full
  ASSERT_EQ(k.log.logcount, 5);
  int bottom = k.cfg.logtop - 1 + k.cfg.exp - 1;
  putstr_at(k.m, 1, bottom, "earlier line", attr_white);
  steps.push_back({"JA1ABC"});
  steps.push_back({keys::fn(4)});
  steps.push_back({"13M" + keys::ret});  // RETURN in the received number goes to the CSD
  steps.push_back({keys::ret});
  std::string no;
  steps.push_back({"", 0, [&] { no = cells(5, k.cfg.nop - 1, 5); }});
  run();

  std::string want = std::string("JA1ABC") + " " + "   " + "      " + "      " + "7   " + "   " + "CW " +
                     std::string(12, ' ') + "J" + "  " + "26" + "12" + "20" + "12" + "00" + "J" + "599" +
                     "599" + std::string(28, ' ') + std::string(54, ' ') + "C " + padcopy("10M", 26) +
                     padcopy("13M", 26) + "\r\n";
  ASSERT_EQ(want.size(), 202u);
  std::string file = logfile();
  ASSERT_EQ(file.size(), 6 * 202u);
  EXPECT_EQ(file.substr(5 * 202), want);
  EXPECT_EQ(k.log.logcount, 6);
  EXPECT_EQ(k.log.dupetable[5].recno(), 6);
  // The log area moved up one row; the new line stands at the bottom from column 2.
  EXPECT_EQ(tm.row(bottom - 1).substr(0, 13), " earlier line");
  std::string shownline = logshow(6, want.substr(0, 200) + "\n");
  EXPECT_EQ(tm.row(bottom).substr(1), shownline + std::string(79 - shownline.size(), ' '));
  EXPECT_EQ(tm.attr(1, bottom), attr_white);
  // The fresh page: no call, the defaults again, and the next contact's number on the status row.
  EXPECT_EQ(text(0, f_call), "      ");
  EXPECT_EQ(rtrimmed(text(0, f_rcvdno)), "");
  EXPECT_EQ(no, "7    ");
}

TEST_F(entryfixture, at_the_capacity_the_commit_is_refused_and_the_page_keeps_the_contact) {
  std::string three = logline("JA2XYZ") + logline("JA3XYZ") + logline("JA4XYZ");
  configure(station, three);
  k.cfg.lsz = 3;
  ASSERT_TRUE(logreserve(k.log, k.cfg).ok());
  ASSERT_TRUE(logreread(k.log, k.cfg).ok());
  ASSERT_EQ(k.log.logcount, 3);
  std::string message;
  steps.push_back({"JA1ABC"});
  steps.push_back({keys::fn(4)});
  steps.push_back({"13M" + keys::ret});
  steps.push_back({keys::ret});
  steps.push_back({" ", 0, [&] {
                     int row = k.t.win.choicerow;  // the window's second content row
                     message = cells(10, row - 1, 60) + "|" + cells(10, row, 60);
                   }});
  run();
  EXPECT_EQ(logfile(), three);
  EXPECT_EQ(k.log.logcount, 3);
  EXPECT_EQ(text(0, f_call), "JA1ABC");
  EXPECT_EQ(rtrimmed(text(0, f_rcvdno)), "13M");
  EXPECT_NE(message.find(utf(u8"[LSZ=] を超過しました。")), std::string::npos) << message;
  EXPECT_NE(message.find(utf(u8"(MAX = 65535)")), std::string::npos) << message;
  EXPECT_EQ(k.t.win.stack.size(), 0u);
}

TEST_F(entryfixture, a_short_log_area_fills_from_the_top) {
  configure(std::string(station) + "CCC=0\r\n", logline("JA2XYZ"));
  tyokuzendsp(k);
  steps.push_back({"JA1ABC"});
  steps.push_back({keys::fn(10)});
  steps.push_back({keys::ret});
  run();
  int top = k.cfg.logtop - 1;
  EXPECT_EQ(tm.row(top).substr(0, 12), "    1 JA2XYZ");
  EXPECT_EQ(tm.row(top + 1).substr(0, 12), "    2 JA1ABC");
  EXPECT_EQ(tm.row(top + 2), std::string(80, ' '));
}

TEST(entry_commit, refusals_and_marks) {
  struct row {
    const char* name;
    const char* cfg;
    std::vector<std::string> keys;  // from the call field; the last one is in the CSD field
    unsigned shift;                 // held for the last key
    bool written;
    const char* csd;     // the CSD of the record, or of the page when nothing was written
    const char* sentno;  // the sent number written
    int field;           // where the loop waits afterwards
  };
  const std::string csd = keys::fn(10);
  const row rows[] = {
      {"C without a received number goes back to the received number", "CCC=2\r\n",
       {"JA1ABC", csd, "C" + keys::ret}, 0, false, "S", "", f_rcvdno},
      {"SHIFT+RETURN writes it as it stands", "CCC=2\r\n", {"JA1ABC", csd, "C" + keys::ret}, shiftbit::shift,
       true, "C", "10M", f_call},
      {"S blanks the sent number", "CCC=2\r\n", {"JA1ABC", csd, keys::ret}, 0, true, "S", "", f_call},
      {"CCC=0 takes a contact without a received number", "CCC=0\r\n", {"JA1ABC", csd, keys::ret}, 0, true,
       "C", "10M", f_call},
      {"a blank call is not written", "", {keys::esc, csd, "C" + keys::ret}, 0, false, "C", "", f_csd},
      {"a CSD other than C and S is not written", "", {"JA1ABC", csd, "X" + keys::ret}, 0, false, "X", "",
       f_csd},
      {"D writes nothing and clears the page", "", {"JA1ABC", csd, "D" + keys::ret}, 0, false, " ", "",
       f_call},
  };
  for (const row& rw : rows) {
    SCOPED_TRACE(rw.name);
    entryworld w;
    w.configure(std::string(station) + rw.cfg);
    for (size_t i = 0; i < rw.keys.size(); ++i)
      w.steps.push_back({rw.keys[i], i + 1 == rw.keys.size() ? rw.shift : 0u});
    int field = -1;
    w.steps.push_back({"", 0, [&] { field = w.current_field(); }});
    w.run();
    std::string file = w.logfile();
    EXPECT_EQ(field, rw.field);
    if (rw.written) {
      ASSERT_EQ(file.size(), 202u);
      EXPECT_EQ(file.substr(logline_col(f_csd), 1), rw.csd);
      EXPECT_EQ(file.substr(logline_col(f_sentno), 26), padcopy(rw.sentno, 26));
    } else {
      EXPECT_EQ(file.size(), 0u);
      EXPECT_EQ(w.text(0, f_csd), rw.csd);
    }
  }
}

TEST_F(entryfixture, csd_d_pushes_the_page_to_the_undo_stack) {
  configure(station);
  steps.push_back({"JA1ABC"});
  steps.push_back({keys::fn(10)});
  steps.push_back({"D" + keys::ret});
  run();
  EXPECT_EQ(std::string(k.entry.undo[undo_depth - 1].rec.get(f_call)), "JA1ABC");
  EXPECT_EQ(text(0, f_call), "      ");
}

TEST_F(entryfixture, the_serial_number_goes_on_page_a_only) {
  configure(std::string(station) + "HIN=#\r\n", logline("JA2XYZ") + logline("JA3XYZ"));
  steps.push_back({"", 0, [&] { EXPECT_EQ(text(0, f_sentno), padcopy("003", 11)); }});
  steps.push_back({"JA1ABC"});
  steps.push_back({keys::fn(4)});
  steps.push_back({"13M" + keys::ret});
  steps.push_back({keys::ret});
  run();
  EXPECT_EQ(logfile().substr(2 * 202 + logline_col(f_sentno), 3), "003");
  EXPECT_EQ(text(0, f_sentno), padcopy("004", 11));
  for (int p = 1; p < entry_pages; ++p) {
    SCOPED_TRACE(p);
    EXPECT_EQ(text(p, f_sentno), padcopy("000", 11));
  }
}

TEST(entry_commit, serial_templates_on_the_first_page) {
  struct row {
    const char* hin;
    int logged;
    const char* page_a;
    const char* page_c;
  } rows[] = {
      {"#", 0, "001", "000"},
      {"#", 999, "1000", "000"},
      {"%TOKYO", 41, "TOKYO042", "TOKYO000"},
      {"599", 5, "599", "599"},
  };
  for (const row& rw : rows) {
    SCOPED_TRACE(rw.hin);
    std::string log;
    for (int i = 0; i < rw.logged; ++i) log += logline("JA2XYZ");
    entryworld w;
    w.configure(std::string("MLN=11\r\nHIN=") + rw.hin + "\r\n", log);
    w.run();
    EXPECT_EQ(w.text(0, f_sentno), padcopy(rw.page_a, 11));
    EXPECT_EQ(w.text(2, f_sentno), padcopy(rw.page_c, 11));
  }
}

TEST_F(entryfixture, dfa_carries_the_band_and_mode_into_the_next_page) {
  configure(std::string(station) + "DFA=1\r\nCCC=0\r\n");
  steps.push_back({"JA1ABC"});
  steps.push_back({keys::fn(5)});
  steps.push_back({"21" + keys::esc});
  steps.push_back({keys::fn(10)});
  steps.push_back({keys::ret});
  run();
  EXPECT_EQ(logfile().size(), 202u);
  EXPECT_EQ(text(0, f_freq), "21  ");
  EXPECT_EQ(text(kobctx::defaults_page, f_freq), "21  ");
}

TEST_F(entryfixture, tfg2_stamps_the_time_of_the_commit) {
  configure(std::string(station) + "TFG=2\r\nCCC=0\r\n");
  steps.push_back({"JA1ABC"});
  steps.push_back({keys::fn(10), 0, [&] { tm.clk.advance_ms(7 * 60 * 1000); }});
  steps.push_back({keys::ret});
  run();
  std::string file = logfile();
  ASSERT_EQ(file.size(), 202u);
  EXPECT_EQ(file.substr(logline_col(f_hour), 4), "1207");
  EXPECT_EQ(tm.row(k.cfg.nop + 1).substr(11, 1), " ");  // the note covers the date and time
  EXPECT_EQ(cells(12, k.cfg.nop + 1, 14), utf(u8"終了時自動設定"));
}

TEST_F(entryfixture, a_log_that_cannot_be_opened_stops_the_program) {
  configure(station);
  k.cfg.hlt = dir.path + "missing/KOB_LOG.TXT";
  steps.push_back({"JA1ABC"});
  steps.push_back({keys::fn(10)});
  steps.push_back({keys::ret});
  try {
    run();
    FAIL() << "the commit went on";
  } catch (const exited& e) {
    EXPECT_EQ(e.status, 1);
  }
  EXPECT_EQ(show(k.way.message), utf(u8"ＫＯＢログオープン失敗 (kobinput)"));
}

}  // namespace
}  // namespace kob

namespace kob {
namespace {

using namespace testing;

// The demo station directory's KOB.CFG, as demo.sh gives it to the program: Shift-JIS, CR LF.
std::string demo_cfg() {
  std::ifstream in(std::string(KOB_SOURCE_DIR) + "/data/demo/KOB.CFG", std::ios::binary);
  std::string utf8((std::istreambuf_iterator<char>(in)), {});
  std::string out;
  size_t at = 0;
  while (at < utf8.size()) {
    size_t end = utf8.find('\n', at);
    std::string line = utf8.substr(at, end == std::string::npos ? std::string::npos : end - at);
    at = end == std::string::npos ? utf8.size() : end + 1;
    if (line.rfind("HLT=", 0) == 0) continue;  // the test keeps its log in its own directory
    std::string sj;
    EXPECT_TRUE(utf8_to_sjis(line, sj)) << line;
    out += sj + "\r\n";
  }
  return out;
}

TEST_F(entryfixture, the_demo_station_works_an_all_ja_contact) {
  std::string cfg = demo_cfg();
  ASSERT_FALSE(cfg.empty());
  configure(cfg);
  EXPECT_EQ(k.cfg.mmd, 4);
  EXPECT_EQ(k.cfg.ccc, 2);
  EXPECT_EQ(k.cfg.cwf, 1);
  EXPECT_EQ(k.cfg.mln, 11);
  steps.push_back({"JA1ABC"});
  steps.push_back({keys::fn(4)});
  steps.push_back({"13m" + keys::ret});
  steps.push_back({keys::ret});
  run();
  std::string file = logfile();
  ASSERT_EQ(file.size(), 202u);
  EXPECT_EQ(file.substr(logline_col(f_hisrst), 6), "599599");
  EXPECT_EQ(file.substr(logline_col(f_sentno), 3), "10M");
  EXPECT_EQ(file.substr(logline_col(f_rcvdno), 3), "13M");
  EXPECT_EQ(k.log.dupetable[0].key(), "13      ");  // the number without its power letter
}

// A fast operator or a paste: the whole contact arrives as one burst before the first field has
// opened. Every key reaches the field it was typed for.
TEST(entry_commit, a_contact_typed_in_one_burst_is_written_whole) {
  struct row {
    const char* name;
    std::string burst;
  } rows[] = {
      {"call, RETURN, number, RETURN, RETURN", "JA1XYZ\r13M\r\r"},
      {"call, F4 (SS3), number, RETURN, RETURN", "JA1XYZ\eOS13m\r\r"},
      {"kitty keys", "\e[106;1:1u\e[97;1:1u\e[49u\e[120u\e[121u\e[122u\e[13u\e[49u\e[51u\e[109u\e[13u\e[13u"},
  };
  for (const row& rw : rows) {
    SCOPED_TRACE(rw.name);
    entryworld w;
    w.configure(demo_cfg());
    w.steps.push_back(typed(rw.burst));
    w.run();
    std::string file = w.logfile();
    ASSERT_EQ(file.size(), 202u);
    EXPECT_EQ(show(file.substr(0, 6)), "JA1XYZ");
    EXPECT_EQ(file.substr(logline_col(f_hisrst), 6), "599599");
    EXPECT_EQ(file.substr(logline_col(f_sentno), 3), "10M");
    EXPECT_EQ(file.substr(logline_col(f_rcvdno), 4), "13M ");
  }
}

}  // namespace
}  // namespace kob
