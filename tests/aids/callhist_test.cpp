// The call history: the CSV read as the common forms have it, the pre-fill through the real entry
// loop (cyan until confirmed or typed over), and the file written from a contest's log.
#include <gtest/gtest.h>

#include "aids/callhist.h"
#include "entry/entryfixture.h"

namespace kob::testing {
namespace {

// The N1MM form of a call-history file: its order line, a comment, quoted fields.
constexpr const char* n1mm =
    "!!Order!!,Call,Name,Exch1,UserText,\r\n"
    "# ALL JA 2025\r\n"
    "JA1ABC,ﾀﾛｳ,13M,\"QRP, 5W\",\r\n"
    "ja2xyz,Jiro,25H,,\r\n"
    "JA3 BAD,x,1M,,\r\n";

TEST(chf_parse, the_common_forms_and_what_they_refuse) {
  struct row {
    const char* name;
    std::string text;
    int calls, badline;
    const char* call;
    histentry want;
  } rows[] = {
      {"the N1MM form", n1mm, 2, 0, "JA1ABC", {"ﾀﾛｳ", "13M", "QRP, 5W"}},
      {"lower case comes back in capitals", n1mm, 2, 0, "JA2XYZ", {"Jiro", "25H", ""}},
      {"columns in another order", "Name,Call,NR\nHanako,JA1QRP,10L\n", 1, 0, "JA1QRP", {"Hanako", "10L", ""}},
      {"a quote inside a quoted field", "Call,Name\nJA1AA,\"The \"\"Boss\"\"\"\n", 1, 0, "JA1AA", {"The \"Boss\"", "", ""}},
      {"no call column", "Name,Exch1\nTaro,13M\n", 0, 1, "", {}},
      {"neither name nor number", "# list\nCall,Remarks\nJA1ABC,x\n", 0, 2, "", {}},
      {"a short row", "Call,Name,Exch1\nJA1ABC\n", 1, 0, "JA1ABC", {"", "", ""}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    histtext t = chf_parse(r.text);
    EXPECT_EQ(static_cast<int>(t.h.calls.size()), r.calls);
    EXPECT_EQ(t.badline, r.badline);
    if (r.calls == 0) continue;
    ASSERT_TRUE(t.h.calls.count(r.call));
    const histentry& e = t.h.calls.at(r.call);
    EXPECT_EQ(e.name, r.want.name);
    EXPECT_EQ(e.exch, r.want.exch);
    EXPECT_EQ(e.remarks, r.want.remarks);
  }
}

struct histfixture : ::testing::Test, entryworld {
  void start(std::string_view history, std::string_view log = {}) {
    dir.write("HIST.CSV", history);
    configure("FRQ=7\r\nMOD=CW\r\nMLN=11\r\nCNO=-1\r\nMMD=0\r\nCHF=" + dir.path + "HIST.CSV\r\n", log);
    auto& parts = static_cast<kobparts&>(*k.entrycalls);
    chf_load(parts.history, k.cfg, k.m);
  }
};

TEST_F(histfixture, leaving_the_call_fills_number_and_name_in_cyan_until_confirmed) {
  start(n1mm);
  uint8_t rcvd = 0, name = 0, rcvd_after = 0, name_after = 0;
  std::string shownrcvd;
  steps.push_back(typed("ja1abc"));  // six characters: on to the portable field
  steps.push_back(typed("\r", [&] {     // and RETURN there to the number
    rcvd = tm.attr(field_x(f_rcvdno), field_y(k.cfg, f_rcvdno));
    name = tm.attr(field_x(f_name), field_y(k.cfg, f_name));
    shownrcvd = shown(f_rcvdno);
  }));
  steps.push_back(typed("\r"));  // RETURN on the number confirms it
  steps.push_back(typed("", [&] {
    rcvd_after = tm.attr(field_x(f_rcvdno), field_y(k.cfg, f_rcvdno));
    name_after = tm.attr(field_x(f_name), field_y(k.cfg, f_name));
  }));
  run();
  EXPECT_EQ(shownrcvd, "13M        ");
  EXPECT_EQ(rcvd, attr_cyan);
  EXPECT_EQ(name, attr_cyan);
  EXPECT_EQ(text(0, f_name), "ﾀﾛｳ         ");
  EXPECT_EQ(rcvd_after, attr_white);
  EXPECT_EQ(name_after, attr_cyan);  // not yet visited
}

TEST_F(histfixture, a_number_typed_first_stays_and_an_unknown_call_fills_nothing) {
  start(n1mm);
  steps.push_back(typed("\eOS99H\eOP"));  // the number first, then F1 to the call
  steps.push_back(typed("JA1ABC\r"));
  steps.push_back(typed("\t"));
  steps.push_back(typed("JA9ZZZ\r"));
  run();
  EXPECT_EQ(text(0, f_rcvdno).substr(0, 3), "   ");  // TAB cleared the first page; the second knows nothing
  EXPECT_EQ(text(0, f_name), "            ");
  ASSERT_FALSE(k.entry.undo.back().rec.get(f_call).empty());
  EXPECT_EQ(std::string(k.entry.undo.back().rec.get(f_rcvdno)).substr(0, 3), "99H");
  EXPECT_EQ(std::string(k.entry.undo.back().rec.get(f_name)), "ﾀﾛｳ         ");
}

TEST_F(histfixture, another_call_takes_back_what_the_history_gave_the_first) {
  start(n1mm);
  steps.push_back(typed("JA1ABC\r"));  // the number and name of JA1ABC
  steps.push_back(typed("\eOP\x19JA2XYZ\r"));  // F1, CTRL+Y and another call
  steps.push_back(typed("\eOP\x19JA9ZZZ\r"));  // and one the history does not know
  std::string rcvd2, name2;
  steps.insert(steps.begin() + 2, typed("", [&] {
    rcvd2 = text(0, f_rcvdno).substr(0, 3);
    name2 = text(0, f_name);
  }));
  run();
  EXPECT_EQ(rcvd2, "25H");
  EXPECT_EQ(name2, "Jiro        ");
  EXPECT_EQ(text(0, f_rcvdno).substr(0, 3), "   ");
  EXPECT_EQ(text(0, f_name), "            ");
}

TEST_F(histfixture, the_log_writes_the_history_for_the_next_contest) {
  logrec a = contact("JA1ABC", "7", "CW", "13M", "C");
  a.set(f_name, "ﾀﾛｳ");
  logrec b = contact("JA1ABC", "14", "CW", "13H", "C");
  b.set(f_remarks, "QRP, 5W");
  logrec c = contact("JA2XYZ", "7", "CW", "25M", "D");
  logrec d = contact("7K1ZZZ", "7", "CW", "10L", "S");
  std::string log;
  for (logrec* r : {&a, &b, &c, &d}) {
    std::string line = logrec_toline(*r, 11);
    line.pop_back();
    log += line + "\r\n";
  }
  start("Call,Name\n", log);
  histwrite w = chf_fromlog(k.log, k.cfg);
  ASSERT_TRUE(w.ok());
  EXPECT_EQ(w.text, "Call,Name,Exch1,Remarks\n7K1ZZZ,,10L,\nJA1ABC,ﾀﾛｳ,13H,\"QRP, 5W\"\n");
  EXPECT_EQ(w.calls, 2);
  // Read back, it gives what it wrote.
  histtext t = chf_parse(w.text);
  EXPECT_EQ(t.h.calls.at("JA1ABC").remarks, "QRP, 5W");
}

TEST_F(histfixture, a_bad_file_says_so_at_start_up) {
  dir.write("HIST.CSV", "Name,Exch1\nTaro,13M\n");
  configure("CHF=" + dir.path + "HIST.CSV\r\n");
  auto& parts = static_cast<kobparts&>(*k.entrycalls);
  tm.m.con.write("\x1b*");
  EXPECT_EQ(chf_load(parts.history, k.cfg, k.m), -1);
  EXPECT_EQ(tm.row(1).substr(0, tm.row(1).find_last_not_of(' ') + 1), utf(u8"    読込失敗。コール履歴を使えません。(形式違い 1 行目)"));
  EXPECT_TRUE(parts.history.calls.empty());
}

}  // namespace
}  // namespace kob::testing
