// Band codes, band names, mode classes and the field steps.
#include <gtest/gtest.h>

#include <string>

#include "logstore/bandtab.h"
#include "support/text.h"

namespace kob {
namespace {

using testing::show;
using testing::utf;

struct bandcase {
  std::string text;
  int code;
};

TEST(bandcode, derives_the_band_from_the_first_three_characters) {
  const bandcase cases[] = {
      {"1.9 ", 1},  {"1.8", 1},     {"3.5 ", 2},  {"3.8 ", 3},   {"3.7 ", 3},  {"3   ", 3},
      {"3", 3},     {"7   ", 4},    {"7.1", 4},   {"10  ", 5},   {"101", 5},   {"14  ", 6},
      {"14", 6},    {"14.2", 6},    {"140", 6},   {"144 ", 12},  {"145 ", 12}, {"146 ", 6},
      {"18  ", 7},  {"1290", 14},   {"1200", 14}, {"1   ", 0},   {"1", 0},     {"13  ", 0},
      {"21  ", 8},  {"24  ", 9},    {"24.9", 9},  {"24", 9},     {"2400", 15}, {"240", 15},
      {"28  ", 10}, {"29  ", 10},   {"2   ", 0},  {"20  ", 0},   {"430 ", 13}, {"435 ", 13},
      {"4", 13},    {"50  ", 11},   {"51  ", 11}, {"5", 11},     {"5600", 16}, {"5700", 16},
      {"6   ", 0},  {"    ", 0},    {"", 0},      {"SSB", 0},    {"ABC", 0},   {".5", 0},
      {std::string("2\0" "4", 3), 0}, {std::string("24\0", 3), 9}, {std::string("1\0.", 3), 0},
  };
  for (const bandcase& c : cases) {
    SCOPED_TRACE("text [" + c.text + "]");
    EXPECT_EQ(bandcode(c.text), c.code);
  }
}

TEST(bandname, short_and_wide_names_by_code) {
  struct namecase {
    int code;
    std::u8string name, wide;
  };
  const namecase cases[] = {
      {0, u8"ｿﾉﾀ", u8"その他"},    {1, u8"1.9", u8"１．９"},     {4, u8"7", u8"７"},
      {12, u8"144", u8"１４４"},   {16, u8"5600", u8"５６００"}, {17, u8"ｿﾉﾀ", u8"その他"},
      {0x80 | 6, u8"14", u8"１４"}, {-1, u8"ｿﾉﾀ", u8"その他"},   {99, u8"ｿﾉﾀ", u8"その他"},
  };
  for (const namecase& c : cases) {
    SCOPED_TRACE("code " + std::to_string(c.code));
    EXPECT_EQ(show(bandname(c.code)), utf(c.name));
    EXPECT_EQ(show(bandname_wide(c.code)), utf(c.wide));
  }
  // The short names fit their 5-byte slots with the terminator.
  for (int code = 0; code <= band_tableend; ++code) EXPECT_LE(bandname(code).size(), 4u);
}

TEST(modeclass, scoring_and_dupe_tests_differ) {
  struct modecase {
    const char* mode;
    bool score, dupe;
  };
  const modecase cases[] = {
      {"CW ", true, true}, {"C4W", true, false}, {"SSB", false, false}, {"FM ", false, false},
      {"cw ", false, false}, {"", false, false}, {"C", true, false},
  };
  for (const modecase& c : cases) {
    SCOPED_TRACE(c.mode);
    EXPECT_EQ(mode_iscw(c.mode), c.score);
    EXPECT_EQ(mode_iscw_dupe(c.mode), c.dupe);
  }
  EXPECT_EQ(modeclass_name(0, 0x86), "MIX ");
  EXPECT_EQ(modeclass_name(1, 0x86), "CW  ");
  EXPECT_EQ(modeclass_name(1, 0x06), "FONE");
}

logrec withfields(std::string_view freq, std::string_view mode) {
  logrec r;
  r.set(f_freq, freq);
  r.set(f_mode, mode);
  r.set(f_hisrst, "59 ");
  r.set(f_myrst, "57 ");
  return r;
}

TEST(freq_next, steps_through_the_row_of_the_mode) {
  struct stepcase {
    const char *freq, *mode, *next;
  };
  const stepcase cases[] = {
      {"3.5 ", "SSB", "7   "}, {"7   ", "CW ", "14  "}, {"430 ", "SSB", "1290"},
      {"1290", "SSB", "3.5 "}, {"1295", "SSB", "430 "}, {"28  ", "FM ", "435 "},
      {"29  ", "FM ", "51  "}, {"1295", "FM ", "3.5 "}, {"145 ", "FM ", "435 "},
      {"    ", "SSB", "430 "}, {"7", "SSB", "14  "},    {"3.8 ", "FM ", "435 "},
  };
  for (const stepcase& c : cases) {
    SCOPED_TRACE(std::string(c.freq) + " " + c.mode);
    logrec r = withfields(c.freq, c.mode);
    freq_next(r);
    EXPECT_EQ(r.get(f_freq), c.next);
    EXPECT_EQ(r.get(f_mode), c.mode);
  }
}

TEST(mode_next, cycles_fm_ssb_cw_and_leaves_others) {
  const std::pair<const char*, const char*> cases[] = {
      {"FM ", "SSB"}, {"SSB", "CW "}, {"CW ", "FM "}, {"AM ", "AM "}, {"RTY", "RTY"}, {"", ""}};
  for (auto [from, to] : cases) {
    SCOPED_TRACE(from);
    logrec r = withfields("7   ", from);
    mode_next(r);
    EXPECT_EQ(r.get(f_mode), to);
  }
}

TEST(mode430_next, sets_mode_band_and_tones_together) {
  struct stepcase {
    const char *mode, *next, *freq, *his, *my;
  };
  const stepcase cases[] = {
      {"FM ", "SSB", "430 ", "59 ", "57 "},
      {"SSB", "CW ", "430 ", "599", "579"},
      {"CW ", "FM ", "435 ", "59 ", "57 "},
      {"AM ", "FM ", "435 ", "59 ", "57 "},
  };
  for (const stepcase& c : cases) {
    SCOPED_TRACE(c.mode);
    logrec r = withfields("7   ", c.mode);
    mode430_next(r);
    EXPECT_EQ(r.get(f_mode), c.next);
    EXPECT_EQ(r.get(f_freq), c.freq);
    EXPECT_EQ(r.get(f_hisrst), c.his);
    EXPECT_EQ(r.get(f_myrst), c.my);
  }
}

TEST(qsl_next, blank_j_n_blank) {
  const std::pair<const char*, const char*> cases[] = {{" ", "J"}, {"J", "N"}, {"N", " "}, {"X", " "}};
  for (auto [from, to] : cases) {
    SCOPED_TRACE(from);
    logrec r;
    r.set(f_qsl, from);
    qsl_next(r);
    EXPECT_EQ(r.get(f_qsl), to);
  }
}

TEST(call_area, portable_digit_then_exceptions_then_call_digit) {
  struct areacase {
    const char *call, *portable;
    char area;
  };
  const areacase cases[] = {
      {"JA1ABC", "   ", '1'}, {"JA1ABC", "2  ", '2'}, {"JA1ABC", "/ 3", '3'},
      {"JA1ABC", "4 5", '5'}, {"7K3ABC", "   ", '1'}, {"7N4XYZ", "   ", '1'},
      {"7K3ABC", "6  ", '6'}, {"7J3AAA", "   ", '3'}, {"7K1ABC", "   ", '1'},
      {"7K5ABC", "   ", '5'}, {"JR0ZZZ", "   ", '0'}, {"JH7   ", "   ", '7'},
      {"8J1A  ", "   ", '1'},  {"JAXABC", "P  ", 0},   {"", "", 0},
  };
  for (const areacase& c : cases) {
    SCOPED_TRACE(std::string(c.call) + "/" + c.portable);
    EXPECT_EQ(call_area(c.call, c.portable), c.area);
  }
}

}  // namespace
}  // namespace kob
