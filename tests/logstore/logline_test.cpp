// The record line byte for byte, reading it back, the display form and the time stamp.
#include <gtest/gtest.h>

#include <string>

#include "logstore/logline.h"
#include "platform/testing/fakes.h"
#include "support/text.h"

namespace kob {
namespace {

using testing::show;
using testing::utf;

logrec blankrec() {
  logrec r;
  for (int f = 0; f < f_remarks2; ++f) r.set(f, "");
  return r;
}

// A contact with every field set, some shorter and some longer than their widths.
logrec fullrec() {
  logrec r;
  r.set(f_call, "JA1ABC");
  r.set(f_portable, "/2");
  r.set(f_year, "26");
  r.set(f_month, "12");
  r.set(f_day, "20");
  r.set(f_hour, "09");
  r.set(f_minute, "05");
  r.set(f_hisrst, "599");
  r.set(f_sentno, "10M001");
  r.set(f_myrst, "579");
  r.set(f_rcvdno, "1301M");
  r.set(f_freq, "7");
  r.set(f_mode, "CW");
  r.set(f_code, "100101");
  r.set(f_grid, "PM95");
  r.set(f_name, "ヤマダ");
  r.set(f_qth, "東京都千代田区");
  r.set(f_qsl, "J");
  r.set(f_remarks, "op=JH1XYZ");
  r.set(f_csd, "C");
  return r;
}

// 200 blanks with the given texts at their columns, then the newline.
std::string line_with(std::initializer_list<std::pair<int, std::string_view>> parts) {
  std::string s(200, ' ');
  for (auto [col, text] : parts) s.replace(col, text.size(), text);
  return s + "\n";
}

TEST(logline, layout_covers_200_columns_in_order) {
  int col = 0;
  for (const linepart& p : logline_layout) {
    EXPECT_EQ(p.col, col);
    col += p.width;
  }
  EXPECT_EQ(col, logline_width);
  EXPECT_EQ(logline_col(f_csd), 146);
  EXPECT_EQ(logline_col(f_rcvdno), 174);
}

TEST(logline, empty_record_is_blanks_with_j_at_column_57) {
  logrec r = blankrec();
  std::string line = logrec_toline(r, 26);
  EXPECT_EQ(line, line_with({{57, "J"}}));
  // The fitting is done on the record itself.
  EXPECT_EQ(r.get(f_call), "      ");
  EXPECT_EQ(r.get(f_remarks).size(), 54u);
  EXPECT_EQ(r.get(f_sentno).size(), 26u);
}

TEST(logline, full_record_byte_for_byte_and_back) {
  logrec r = fullrec();
  std::string line = logrec_toline(r, 26);
  std::string want = line_with({{0, "JA1ABC"}, {7, "/2"}, {10, "100101"}, {16, "PM95"}, {22, "7"},
                                {29, "CW"}, {32, "ヤマダ"}, {44, "J"}, {47, "2612200905J599579"},
                                {64, "東京都千代田区"}, {92, "op=JH1XYZ"}, {146, "C"}, {148, "10M001"},
                                {174, "1301M"}});
  EXPECT_EQ(show(line), show(want));
  EXPECT_EQ(line, want);

  logrec back;
  logrec_fromline(line, back, 26);
  for (int f = 0; f < f_remarks2; ++f) {
    SCOPED_TRACE("field " + std::to_string(f));
    EXPECT_EQ(back.get(f), r.get(f));
  }
  EXPECT_EQ(back.get(f_freq), "7   ");
  EXPECT_EQ(back.get(f_csd), "C");
}

TEST(logline, fitting_cuts_long_fields_and_numbers_to_mln) {
  logrec r = fullrec();
  r.set(f_call, "JA1ABCDEF");
  // 11 single bytes and a double-byte character over the 12-byte name.
  r.set(f_name, "ABCDEFGHIJKア");
  r.set(f_rcvdno, "123456789012345");
  r.set(f_sentno, "ABCDEFGHIJKLMNOP");
  std::string line = logrec_toline(r, 11);
  EXPECT_EQ(r.get(f_name), "ABCDEFGHIJK ");
  EXPECT_EQ(r.get(f_call), "JA1ABC");
  EXPECT_EQ(r.get(f_rcvdno), "12345678901");
  EXPECT_EQ(line.substr(0, 7), "JA1ABC ");
  EXPECT_EQ(line.substr(32, 12), "ABCDEFGHIJK ");
  // The rest of the 26 columns of a number stays blank.
  EXPECT_EQ(line.substr(148, 26), "ABCDEFGHIJK               ");
  EXPECT_EQ(line.substr(174, 26), "12345678901               ");
  EXPECT_EQ(line.size(), 201u);
}

TEST(logline, short_or_damaged_line_reads_as_blanks) {
  logrec r;
  logrec_fromline("JA1AB", r, 26);
  EXPECT_EQ(r.get(f_call), "JA1AB ");
  EXPECT_EQ(r.get(f_csd), " ");
  EXPECT_EQ(r.get(f_rcvdno), std::string(26, ' '));
  logrec_fromline("", r, 11);
  EXPECT_EQ(r.get(f_rcvdno), std::string(11, ' '));
}

// The views of an export's reader are linefield's bytes, and those without the blanks around
// them, for the records the logger writes and for damaged ones: short, cut by a NUL or a line end.
TEST(linefields, views_read_as_linefield_does) {
  std::string full = line_with({{0, "JA1ABC"}, {7, "2"}, {22, "7"}, {29, "CW"}, {32, " ヤマダ "}, {47, "2612200905J599579"},
                                {92, "op=JH1XYZ  QSL"}, {146, "C"}, {148, "10M001"}, {174, "  1301M"}});
  std::string nul = full;
  nul[95] = '\0';
  struct row {
    const char* name;
    std::string line;
  } rows[] = {
      {"a whole record", full},
      {"without its newline", full.substr(0, 200)},
      {"cut inside the name", full.substr(0, 36)},
      {"cut before the numbers", full.substr(0, 150)},
      {"a NUL inside the remarks", nul},
      {"a line end inside the name", full.substr(0, 35) + "\n"},
      {"empty", ""},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    linefields fields(r.line);
    for (int f = 0; f <= f_remarks2; ++f) {
      SCOPED_TRACE("field " + std::to_string(f));
      std::string padded = linefield(r.line, f);
      size_t a = padded.find_first_not_of(' ');
      std::string want = a == std::string::npos ? "" : padded.substr(a, padded.find_last_not_of(' ') - a + 1);
      EXPECT_EQ(std::string(fields.text(f)), want);
      EXPECT_EQ(std::string(linefield_text(r.line, f)), want);
      EXPECT_EQ(std::string(fields.columns(f)), padded);
    }
  }
  EXPECT_EQ(linefields(full).text(f_remarks), "op=JH1XYZ  QSL");
  EXPECT_EQ(linefields(nul).text(f_remarks), "op=");
  EXPECT_EQ(linefields(full).text(f_rcvdno), "1301M");
}

TEST(logshow, display_form_of_a_record) {
  logrec r = fullrec();
  std::string line = logrec_toline(r, 26);
  EXPECT_EQ(logshow(3, line), "   3 JA1ABC 26/12/20 09:05J 599 579 1301M       7    CW  100101 ヤマダ       C");
  r.set(f_csd, "D");
  line = logrec_toline(r, 26);
  EXPECT_EQ(show(logshow(1234, line)),
            utf(u8"1234 Delete 26/12/20 09:05J 599 579 1301M       7    CW  100101 ヤマダ       D"));
}

TEST(logstamp, modes_and_the_two_digit_year) {
  struct stampcase {
    const char* name;
    int mode;
    const char *call, *year;
    calendar now;
    const char* want;  // year month day hour minute, or the untouched fields
  };
  const stampcase cases[] = {
      {"mode 0 stamps an empty date", 0, "JA1ABC", "  ", {2026, 3, 4, 5, 6, 7}, "2603040506"},
      {"mode 0 keeps a date", 0, "JA1ABC", "25", {2026, 3, 4, 5, 6, 7}, "25xxxxxxxx"},
      {"mode 1 always", 1, "JA1ABC", "25", {2026, 3, 4, 5, 6, 7}, "2603040506"},
      {"mode 2 always", 2, "JA1ABC", "25", {1999, 12, 31, 23, 59, 0}, "9912312359"},
      {"no call, no stamp", 1, "      ", "  ", {2026, 3, 4, 5, 6, 7}, "  xxxxxxxx"},
      {"year 2000", 1, "JA1ABC", "  ", {2000, 1, 1, 0, 0, 0}, "0001010000"},
      {"year 2105 keeps two digits", 1, "JA1ABC", "  ", {2105, 1, 1, 0, 0, 0}, "0501010000"},
  };
  for (const stampcase& c : cases) {
    SCOPED_TRACE(c.name);
    logrec r;
    r.set(f_call, c.call);
    r.set(f_year, c.year);
    for (int f : {f_month, f_day, f_hour, f_minute}) r.set(f, "xx");
    logstamp(c.mode, r, c.now);
    std::string got;
    for (int f : {f_year, f_month, f_day, f_hour, f_minute}) got += r.get(f);
    EXPECT_EQ(got, c.want);
  }
}

TEST(logstamp, takes_the_time_from_the_machine_clock) {
  testing::testmachine tm;  // the virtual clock starts at 2026-12-20 12:00:00
  tm.clk.advance_ms(61'000);
  logrec r;
  r.set(f_call, "JA1ABC");
  logstamp(tm.m, 1, r);
  std::string got;
  for (int f : {f_year, f_month, f_day, f_hour, f_minute}) got += r.get(f);
  EXPECT_EQ(got, "2612201201");
}

}  // namespace
}  // namespace kob
