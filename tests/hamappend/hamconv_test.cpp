// The conversion of one contest-log line into HAMLOG's record and text record.
#include "hamappend/hamconv.h"

#include <gtest/gtest.h>

#include "logstore/logline.h"
#include "lookup/hamdecode.h"
#include "support/contact.h"

namespace kob::testing {
namespace {

constexpr int mln = 26;

std::string logline(std::string_view year, std::string_view hour, char zone,
                    std::string_view hisrst, std::string_view myrst) {
  logrec r = contact("JA1ABC", "7", "CW", "13M", " ");
  r.set(f_portable, "/2");
  r.set(f_code, "100105");
  r.set(f_grid, "PM95");
  r.set(f_name, "ｲﾁﾛｳ");
  r.set(f_qth, "東京都目黒区");
  r.set(f_remarks, "op=JA1ZZZ");
  r.set(f_qsl, "J");
  r.set(f_year, year);
  r.set(f_month, "11");
  r.set(f_day, "03");
  r.set(f_hour, hour);
  r.set(f_minute, "07");
  r.set(f_hisrst, hisrst);
  r.set(f_myrst, myrst);
  r.set(f_sentno, "599013M");
  std::string line = logrec_toline(r, mln);
  line[57] = zone;
  return line;
}

TEST(hamconv, FieldsOfTheRecord) {
  struct row {
    const char* name;
    std::string_view year, hour;
    char zone;
    std::string_view hisrst, myrst;
    uint8_t yearbyte, hourbyte, minutebyte, his, his3, my, my3;
  } rows[] = {
      {"year 04, JST", "04", "21", 'J', "599", "579", 0x84, 21, 7, 59, '9', 57, '9'},
      {"year 99", "99", "09", 'J', "599", "599", 0x63, 9, 7, 59, '9', 59, '9'},
      {"year 49 and 50", "49", "00", 'J', "59", "59", 0x80 | 49, 0, 7, 59, ' ', 59, ' '},
      {"UTC", "50", "12", 'U', " 9", "5 9", 50, 12, 0x80 | 7, 9, ' ', 50, '9'},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    hamconv c = hamconv_from_line(logline(r.year, r.hour, r.zone, r.hisrst, r.myrst),
                                  hamrm2::contest, "");
    auto d = hamrec_data(c, 0x12345678);
    auto at = [&](int off) { return d[off - 1]; };
    auto text = [&](int off, int width) {
      return std::string(reinterpret_cast<const char*>(d.data() + off - 1), width);
    };
    EXPECT_EQ(text(hamrec::call, 7), "JA1ABC ");
    EXPECT_EQ(text(hamrec::portable, 3), "/2 ");
    EXPECT_EQ(text(hamrec::code, 6), "100105");
    EXPECT_EQ(text(hamrec::freq, 4), "7   ");
    EXPECT_EQ(text(hamrec::mode, 3), "CW ");
    EXPECT_EQ(at(hamrec::qsl1), 'J');
    EXPECT_EQ(at(hamrec::year), r.yearbyte);
    EXPECT_EQ(at(hamrec::month), 11);
    EXPECT_EQ(at(hamrec::day), 3);
    EXPECT_EQ(at(hamrec::hour), r.hourbyte);
    EXPECT_EQ(at(hamrec::minute), r.minutebyte);
    EXPECT_EQ(at(hamrec::hisrst), r.his);
    EXPECT_EQ(at(hamrec::hisrst3), r.his3);
    EXPECT_EQ(at(hamrec::myrst), r.my);
    EXPECT_EQ(at(hamrec::myrst3), r.my3);
    EXPECT_EQ(at(hamrec::text), 0x78);
    EXPECT_EQ(at(hamrec::text + 3), 0x12);
  }
}

TEST(hamconv, TwoDigits) {
  struct row {
    char a, b;
    int value;
  } rows[] = {{'5', '9', 59}, {' ', '9', 9}, {'5', ' ', 50}, {'A', '1', 1}, {'0', '0', 0}};
  for (const row& r : rows) {
    SCOPED_TRACE((std::string{r.a, r.b}));
    EXPECT_EQ(twodigit(r.a, r.b), r.value);
  }
}

TEST(hamconv, RemarksTwoByMode) {
  std::string line = logline("24", "10", 'J', "599", "599");
  struct row {
    const char* name;
    hamrm2 mode;
    std::string_view text;
    std::string rm2;
  } rows[] = {
      {"contest data", hamrm2::contest, "", " " + std::string(" ") + "599013M" + std::string(19, ' ') + "13M"},
      {"empty", hamrm2::empty, "ignored", ""},
      {"typed text", hamrm2::text, "ALL JA1 CONTEST", "ALL JA1 CONTEST"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    hamconv c = hamconv_from_line(line, r.mode, r.text);
    ASSERT_EQ(c.f[hc_rm2].size(), 54u);
    std::string rm2 = c.f[hc_rm2];
    while (!rm2.empty() && rm2.back() == ' ') rm2.pop_back();
    EXPECT_EQ(rm2, r.rm2);
    std::string rec = hamtext_record(c);
    std::string qth = "東京都目黒区", rm1 = "op=JA1ZZZ";
    EXPECT_EQ(static_cast<uint8_t>(rec[0]), qth.size());
    EXPECT_EQ(static_cast<uint8_t>(rec[1]), rm1.size());
    EXPECT_EQ(static_cast<uint8_t>(rec[2]), rm2.size());
    EXPECT_EQ(rec.substr(3), qth + rm1 + rm2);
  }
}

TEST(hamconv, EmptyTextsMakeAThreeByteRecord) {
  logrec r = contact("JA3AAA", "14", "SSB", "27H", " ");
  hamconv c = hamconv_from_line(logrec_toline(r, mln), hamrm2::empty, "");
  EXPECT_EQ(hamtext_record(c), std::string(3, '\0'));
}

TEST(hamconv, FrequencyEncodingIsTheInverseOfTheDecoding) {
  struct row {
    std::string_view text;
    bool band;
  } rows[] = {
      {"7      ", true},  {"14     ", true}, {"1290   ", true}, {"3.5    ", true},
      {"7.012  ", false}, {"14.025 ", false}, {"1294.50", false}, {"430.100", false},
      {"21.0255", false}, {"50.1   ", true},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.text);
    std::array<uint8_t, 4> f = hamfreq_encode(r.text);
    EXPECT_EQ((f[3] & hamfreq_number) == 0, r.band);
    EXPECT_EQ(hamfreq_decode(f.data(), 7), r.text);
  }
}

}  // namespace
}  // namespace kob::testing
