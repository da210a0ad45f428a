// The tally: dupes by station, band and mode class; multipliers once per band; points by KEN=.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logstore/logline.h"
#include "logstore/logfile.h"
#include "output/tally.h"
#include "term/sjtext.h"
#include "logstore/logfixture.h"

namespace kob {
namespace {

struct tally : testing::logfixture {
  tally() {
    cfg.mmd = 3;  // the received number is the key
    cfg.ccc = 2;
    cfg.cwf = 0;
  }
  // The flag of each record after the passes, in record order, and the key of each.
  std::string flags() {
    work_sort(log, workorder::record);
    std::string out;
    for (int i = 0; i < log.logcount; ++i) out += log.work[i].flag();
    return out;
  }
  std::vector<std::string> keys() {
    work_sort(log, workorder::record);
    std::vector<std::string> out;
    for (int i = 0; i < log.logcount; ++i) out.emplace_back(rtrimmed(log.work[i].key()));
    return out;
  }
  void passes(bool mults = true) {
    work_fill(log);
    dupe_mark(log);
    if (mults) mult_mark(log);
  }
};

TEST_F(tally, three_contacts_with_one_station_on_a_band_leave_the_first_valid) {
  for (int n = 1; n <= 12; ++n) {
    bool same = n == 3 || n == 8 || n == 12;
    add(same ? "JA1ABC" : "JA2X" + std::string(1, static_cast<char>('A' + n)), "7", "CW",
        std::to_string(1000 + n));
  }
  passes(false);
  EXPECT_EQ(flags(), "111111101110");
  EXPECT_EQ(keys()[7], "");
  EXPECT_EQ(keys()[2], "1003");
  EXPECT_EQ(tally_valid(log), 10);
}

TEST_F(tally, cw_and_phone_count_apart_only_with_cwf_one) {
  for (int cwf : {0, 1}) {
    SCOPED_TRACE("CWF=" + std::to_string(cwf));
    cfg.cwf = static_cast<int16_t>(cwf);
    log.logcount = 0;
    writefile("");
    add("JA1ABC", "14", "CW");
    add("JA1ABC", "14", "SSB");
    passes(false);
    EXPECT_EQ(flags(), cwf == 1 ? "11" : "10");
  }
}

TEST_F(tally, a_multiplier_counts_once_per_band_whatever_the_mode) {
  cfg.cwf = 1;
  add("JA1AAA", "14", "SSB", "13");  // 1
  add("JA1BBB", "14", "CW", "13");   // 2: same band, other mode
  add("JA1CCC", "21", "CW", "13");   // 3: other band
  add("JA1AAA", "14", "SSB", "13");  // 4: a dupe never takes a multiplier
  add("JA1DDD", "14", "SSB", "13", "S");  // 5: not a contest QSO
  add("JA1EEE", "14", "CW", "14");   // 6
  passes();
  EXPECT_EQ(flags(), "1110 1");
  EXPECT_EQ(keys(), (std::vector<std::string>{"13", "", "13", "", "", "14"}));
  EXPECT_EQ(tally_newmults(log), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(log.work[i].flag(), '1');
  EXPECT_EQ(log.work[3].flag(), 'z');
}

TEST_F(tally, an_empty_or_all_invalid_log_has_no_multiplier) {
  passes();
  EXPECT_EQ(tally_newmults(log), 0);
  add("JA1ABC", "14", "CW", "13", "D");
  passes();
  EXPECT_EQ(tally_valid(log), 0);
  EXPECT_EQ(tally_newmults(log), 0);
}

TEST_F(tally, the_dupetable_itself_is_never_changed) {
  add("JA1ABC", "14", "CW", "13");
  add("JA1ABC", "14", "CW", "13");
  std::vector<dupeentry> before(log.dupetable.begin(), log.dupetable.begin() + 2);
  passes();
  for (int i = 0; i < 2; ++i) EXPECT_EQ(log.dupetable[i].b, before[i].b);
}

// A record line of one contact, with the work entry made from it as dupeset does.
struct pointcase {
  const char* name;
  const char* ken;
  const char* freq;
  const char* mode;
  const char* rcvd;
  const char* cwp;
  const char* amp;
  const char* cwb;
  const char* amb;
  char points;
};

void digits(std::array<int8_t, cfg_pointslots>& table, std::string_view s) {
  table.fill(0);
  for (size_t i = 0; i < s.size() && i + 1 < table.size(); ++i)
    table[i + 1] = static_cast<int8_t>(s[i] >= '0' && s[i] <= '9' ? s[i] - '0' : 0);
}

TEST_F(tally, points_by_every_rule_over_the_four_tables) {
  //                    band: 1.9 3.5 3.8 7 10 14 ...
  const pointcase cases[] = {
      {"plain phone", "0", "14", "SSB", "13", "1111111111111111", "2222222222222222", "", "", '2'},
      {"plain cw", "0", "14", "CW", "13", "1111131111111111", "2", "", "", '3'},
      {"band 0 gives 0", "0", "6", "CW", "13", "9999999999999999", "", "", "", '0'},
      {"short table", "0", "1200", "CW", "13", "11", "", "", "", '0'},
      {"not a digit", "0", "14", "CW", "13", "11111x", "", "", "", '0'},
      {"B hit cw bonus", "B13", "14", "CW", "13", "1111111111111111", "", "0000030000000000", "", '3'},
      {"B hit phone bonus", "B13", "14", "SSB", "1301", "", "1111111111111111", "", "0000050000000000", '5'},
      {"B miss", "B14", "14", "CW", "13", "1111111111111111", "", "0000030000000000", "", '1'},
      {"B without its text", "B", "14", "CW", "13", "1111111111111111", "", "9999999999999999", "", '1'},
      {"C hit", "C130", "14", "CW", "1301", "1111111111111111", "", "0000070000000000", "", '7'},
      {"C miss on the third", "C131", "14", "CW", "1301", "1111111111111111", "", "0000070000000000", "", '1'},
      {"T three characters", "Tokyo", "7", "SSB", "10A", "", "1111111111111111", "", "2222222222222222", '2'},
      {"T two characters", "Tokyo", "7", "SSB", "10", "", "1111111111111111", "", "2222222222222222", '1'},
      {"j three thousands", "jlrs", "14", "CW", "3500", "12345678901", "", "", "", '4'},
      {"j from one to 999", "jlrs", "14", "CW", "999", "12345678901", "", "", "", '1'},
      {"j zero", "jlrs", "14", "CW", "0", "12345678904", "", "", "", '4'},
      {"j no digits", "jlrs", "14", "CW", "AB", "12345678905", "", "", "", '5'},
      {"j ten thousand", "jlrs", "14", "CW", "10000", "12345678906", "", "", "", '6'},
      {"j past ten", "jlrs", "14", "CW", "12000", "12345678907", "", "", "", '7'},
      {"t letter C", "tokyo", "14", "SSB", "13C", "", "123456789", "", "", '3'},
      {"t letter Z", "tokyo", "14", "SSB", "13Z", "", "00000000000000000000000008", "", "", '8'},
      {"t digit", "tokyo", "14", "SSB", "135", "", "000000000000000000000000009", "", "", '9'},
      {"t lower case is no letter", "tokyo", "14", "SSB", "13c", "", "700000000000000000000000004", "", "", '4'},
      {"t past eight bytes", "tokyo", "14", "SSB", "1234567C9", "", "003000000000000000000000001", "", "", '3'},
  };
  for (const pointcase& c : cases) {
    SCOPED_TRACE(c.name);
    cfg.ken = c.ken;
    digits(cfg.cwp, c.cwp);
    digits(cfg.amp, c.amp);
    digits(cfg.cwb, c.cwb);
    digits(cfg.amb, c.amb);
    log.logcount = 0;
    writefile("");
    add("JA1ABC", c.freq, c.mode, c.rcvd);
    work_fill(log);
    std::string line = lognget(log, cfg, 1).line;
    EXPECT_EQ(qsopoints(cfg, log, 0, line), c.points);
  }
}

TEST_F(tally, a_dupe_or_an_invalid_contact_has_no_points) {
  digits(cfg.cwp, "9999999999999999");
  add("JA1ABC", "14", "CW", "13");
  add("JA1ABC", "14", "CW", "13");
  add("JA1XYZ", "14", "CW", "13", "S");
  passes();
  work_sort(log, workorder::record);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(qsopoints(cfg, log, i, lognget(log, cfg, i + 1).line), i == 0 ? '9' : '0');
  }
}

}  // namespace
}  // namespace kob
