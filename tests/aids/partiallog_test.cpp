// The partial check's calls of the log: this station's and the other stations' of the entry,
// once each in order, a dupe on the band (with the CW flag) marked whoever logged it.
#include <gtest/gtest.h>

#include "aids/partial.h"
#include "logstore/dupecheck.h"
#include "logstore/logfixture.h"
#include "logstore/logline.h"
#include "logstore/peers.h"

namespace kob::testing {
namespace {

struct partiallog : logfixture {
  std::string line(std::string_view call, std::string_view freq, std::string_view mode, std::string_view csd = "C") {
    logrec r = qso(call, freq, mode, "1301M", csd);
    return logrec_toline(r, cfg.mln).substr(0, 200);
  }
};

TEST_F(partiallog, both_logs_once_each_with_the_dupes_of_the_band) {
  cfg.cwf = 1;
  ASSERT_TRUE(append("JA1ABC", "7", "CW").ok());
  ASSERT_TRUE(append("JA1ABC", "14", "CW").ok());
  ASSERT_TRUE(append("JA1XYZ", "7", "CW").ok());
  ASSERT_TRUE(append("JA1ABE", "7", "CW", "1301M", "S").ok());  // outside the contest: no dupe
  peer_put(log, cfg, "B", 1, line("JA1ABD", "7", "CW"));
  peer_put(log, cfg, "B", 2, line("JA1ABC", "7", "SSB"));
  peer_put(log, cfg, "B", 3, line("7K1ABF", "7", "CW"));
  unsigned char cw7 = dupe_bandbyte(cfg.cwf, line("", "7", "CW"));
  struct row {
    const char* part;
    size_t max;
    std::vector<std::pair<std::string, bool>> want;
    bool more;
  } rows[] = {
      {"1AB", 10, {{"7K1ABF", true}, {"JA1ABC", true}, {"JA1ABD", true}, {"JA1ABE", false}}, false},
      {"1AB", 2, {{"7K1ABF", true}, {"JA1ABC", true}}, true},
      {"XYZ", 10, {{"JA1XYZ", true}}, false},
      {"ZZZ", 10, {}, false},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(std::string(r.part) + " max " + std::to_string(r.max));
    bool more = false;
    std::vector<std::pair<std::string, bool>> got;
    for (const logmatch& m : partial_log(log, r.part, cw7, r.max, more)) got.emplace_back(m.call, m.dupe);
    EXPECT_EQ(got, r.want);
    EXPECT_EQ(more, r.more);
  }
  // On 7 MHz phone only the SSB contact of station B is a dupe of JA1ABC.
  bool more = false;
  std::vector<logmatch> ssb = partial_log(log, "JA1ABC", dupe_bandbyte(cfg.cwf, line("", "7", "SSB")), 10, more);
  ASSERT_EQ(ssb.size(), 1u);
  EXPECT_TRUE(ssb[0].dupe);
  std::vector<logmatch> on21 = partial_log(log, "JA1ABC", dupe_bandbyte(cfg.cwf, line("", "21", "CW")), 10, more);
  ASSERT_EQ(on21.size(), 1u);
  EXPECT_FALSE(on21[0].dupe);
}

}  // namespace
}  // namespace kob::testing
