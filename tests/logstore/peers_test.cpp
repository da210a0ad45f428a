// The other stations' records in the worked-before list and the new-multiplier test.
#include <string>

#include "logfixture.h"
#include "logstore/dupecheck.h"
#include "logstore/logline.h"
#include "logstore/peers.h"

namespace kob {
namespace {

struct peers : testing::logfixture {
  std::string line(std::string_view call, std::string_view freq, std::string_view mode,
                   std::string_view rcvd, std::string_view csd) {
    logrec r = qso(call, freq, mode, rcvd, csd);
    return logrec_toline(r, cfg.mln).substr(0, 200);
  }
};

TEST_F(peers, another_stations_contact_is_a_dupe_on_its_band_with_its_name_on_the_line) {
  add("JA1ABC", "7", "SSB");
  EXPECT_EQ(peer_put(log, cfg, "POS14", 1, line("JA1ABC", "14", "SSB", "1301M", "C")), peerput::added);
  EXPECT_EQ(peer_put(log, cfg, "POS21", 9, line("JA1ABC", "21", "SSB", "1301M", "S")), peerput::added);
  workedlist w = logfind(log, cfg, line("JA1ABC", "14", "SSB", "", "C"));
  ASSERT_EQ(w.lines.size(), 3u);
  EXPECT_EQ(w.lines[0].kind, workedkind::otherband);
  EXPECT_EQ(w.lines[0].station, "");
  EXPECT_EQ(w.lines[1].kind, workedkind::dupe);
  EXPECT_EQ(w.lines[1].station, "POS14");
  EXPECT_EQ(w.lines[1].recno, 1);
  EXPECT_NE(w.lines[1].text.find("@POS14"), std::string::npos) << w.lines[1].text;
  EXPECT_NE(w.lines[1].text.find("JA1ABC"), std::string::npos) << w.lines[1].text;
  EXPECT_EQ(w.lines[2].kind, workedkind::nocontest);
}

TEST_F(peers, a_correction_replaces_the_record_and_an_empty_line_removes_it) {
  std::string c = line("JA1ABC", "14", "SSB", "1301M", "C");
  std::string d = line("JA1ABC", "14", "SSB", "1301M", "D");
  EXPECT_EQ(peer_put(log, cfg, "A", 1, c), peerput::added);
  EXPECT_EQ(peer_put(log, cfg, "A", 1, c), peerput::same) << "sent twice is harmless";
  EXPECT_EQ(peer_put(log, cfg, "B", 1, line("JA2XYZ", "7", "CW", "2501M", "C")), peerput::added);
  EXPECT_EQ(peer_stations(log), 2);
  EXPECT_EQ(peer_put(log, cfg, "A", 1, d), peerput::changed);
  workedlist w = logfind(log, cfg, line("JA1ABC", "14", "SSB", "", "C"));
  ASSERT_EQ(w.lines.size(), 1u);
  EXPECT_EQ(w.lines[0].kind, workedkind::nocontest) << "a deleted record is no dupe";
  EXPECT_EQ(peer_put(log, cfg, "A", 1, ""), peerput::removed);
  EXPECT_EQ(peer_put(log, cfg, "A", 1, ""), peerput::none);
  EXPECT_TRUE(logfind(log, cfg, line("JA1ABC", "14", "SSB", "", "C")).lines.empty());
  // The record moved into the removed one's place is still found by its key.
  EXPECT_EQ(peer_put(log, cfg, "B", 1, line("JA2XYZ", "7", "CW", "2501M", "C")), peerput::same);
  EXPECT_EQ(peer_stations(log), 1);
}

TEST_F(peers, a_multiplier_another_station_logged_is_not_new_on_its_band) {
  cfg.mmd = 4;
  cfg.ccc = 2;
  peer_put(log, cfg, "POS7", 3, line("JA1ABC", "7", "CW", "13H", "C"));
  struct multcase {
    const char *freq, *rcvd;
    bool isnew;
  };
  const multcase cases[] = {{"7", "13M", false}, {"7", "25M", true}, {"14", "13M", true}};
  for (const multcase& c : cases) {
    SCOPED_TRACE(std::string(c.freq) + " " + c.rcvd);
    EXPECT_EQ(newmult_check(log, cfg, qso("JA2AAA", c.freq, "SSB", c.rcvd), multform::rcvd), c.isnew);
  }
}

}  // namespace
}  // namespace kob

namespace kob {
namespace {

// A fake station flooding the broker: records past LSZ= and stations past the limit are refused
// and counted; what is already taken stays, and corrections of it still come in.
TEST_F(peers, records_past_the_logs_capacity_and_stations_past_the_limit_are_refused_and_counted) {
  cfg.lsz = 100;
  std::string c = line("JA1ABC", "14", "SSB", "1301M", "C");
  for (int n = 1; n <= 150; ++n) peer_put(log, cfg, "FLOOD", n, c);
  EXPECT_EQ(log.peers.size(), 100u);
  EXPECT_EQ(log.peerrefused, 50);
  EXPECT_EQ(peer_put(log, cfg, "FLOOD", 0, c), peerput::refused);
  EXPECT_EQ(peer_put(log, cfg, "FLOOD", 100, line("JA1ABC", "14", "SSB", "1301M", "D")), peerput::changed);
  for (int s = 1; s < peer_stations_max; ++s) EXPECT_EQ(peer_put(log, cfg, "S" + std::to_string(s), 1, c), peerput::added);
  EXPECT_EQ(peer_stations(log), peer_stations_max);
  EXPECT_EQ(peer_put(log, cfg, "ONEMORE", 1, c), peerput::refused);
  EXPECT_EQ(peer_put(log, cfg, "S1", 2, c), peerput::added) << "a station taken goes on";
  EXPECT_EQ(log.peerrefused, 52);
  // A station gone (every record taken back) makes room for another.
  EXPECT_EQ(peer_put(log, cfg, "S1", 1, ""), peerput::removed);
  EXPECT_EQ(peer_put(log, cfg, "S1", 2, ""), peerput::removed);
  EXPECT_EQ(peer_put(log, cfg, "ONEMORE", 1, c), peerput::added);
}

}  // namespace
}  // namespace kob
