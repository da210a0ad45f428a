// The band map's marks of a spot: a dupe on its band, and a new multiplier by the call where the
// rules take it from the call, else by the number the call history (CHF=) knows for the call; a
// call the history does not know is left unmarked.
#include <gtest/gtest.h>

#include "aids/callhist.h"
#include "entry/bandmap.h"
#include "entry/entryfixture.h"
#include "logstore/bandtab.h"
#include "logstore/dupecheck.h"

namespace kob::testing {
namespace {

constexpr const char* history =
    "!!Order!!,Call,Name,Exch1,\r\n"
    "# ALL JA 2025\r\n"
    "JA3AAA,Saburo,13M,\r\n"
    "JA4BBB,Shiro,25H,\r\n"
    "JA6BAD,Roku,99M,\r\n"
    "JA7NON,Nana,,\r\n"
    "JA1ABC,Taro,13M,\r\n";

// ALL JA: the prefecture from the number (13M gives 13), checked against the prefectures.
constexpr const char* allja = "FRQ=7\r\nMOD=CW\r\nMMD=4\r\nCCC=2\r\nCNO=-1\r\nMLN=11\r\nMLT=PREF\r\nSUF=PLMH\r\n";
// The call area's prefix is the multiplier ("JA1").
constexpr const char* bycall = "FRQ=7\r\nMOD=CW\r\nMMD=7\r\nCCC=2\r\nCNO=-1\r\nMLN=11\r\n";

struct markworld : entryworld {
  markworld(const std::string& cfg, const std::string& log) {
    dir.write("HIST.CSV", history);
    configure(cfg + "CHF=" + dir.path + "HIST.CSV\r\n", log);
    chf_load(static_cast<kobparts&>(*k.entrycalls).history, k.cfg, k.m);
  }
  spotmark mark(const std::string& call, const char* band) {
    spotentry e;
    e.s.call = call;
    e.s.hz = 7'012'000;
    e.band = bandcode(band);
    return bandmap_mark(k, e);
  }
};

TEST(bandmap_mark, dupes_and_new_multipliers_by_the_call_by_the_history_or_none) {
  const std::string worked = logline("JA1ABC", "7", "CW", "13M") + logline("JA2XYZ", "14", "CW", "25H");
  struct row {
    const char* name;
    std::string cfg;
    const char* call;
    const char* band;
    spotmark want;
  } rows[] = {
      {"a station worked on the band is a dupe", allja, "JA1ABC", "7", spotmark::dupe},
      {"by the call: an area not worked on the band", bycall, "JA3QQQ", "7", spotmark::newmult},
      {"by the call: its area worked on the band", bycall, "JA1QQQ", "7", spotmark::none},
      {"by the call: its area worked on another band only", bycall, "JA1QQQ", "14", spotmark::newmult},
      {"by the call, where the history knows a number: the call holds", bycall, "JA3AAA", "14", spotmark::newmult},
      {"history: its prefecture worked on the band", allja, "JA3AAA", "7", spotmark::none},
      {"history: its prefecture not worked on the band", allja, "JA3AAA", "14", spotmark::newmult},
      {"history: a prefecture not worked at all", allja, "JA4BBB", "7", spotmark::newmult},
      {"history: in lower case, as the node may send it", allja, "ja4bbb", "7", spotmark::newmult},
      {"history: 25 worked on 14 MHz", allja, "JA4BBB", "14", spotmark::none},
      {"history: a number the rules refuse", allja, "JA6BAD", "7", spotmark::none},
      {"history: the call without a number", allja, "JA7NON", "7", spotmark::none},
      {"unknown: neither the rules by the call nor the history", allja, "JA8ZZZ", "7", spotmark::none},
      {"history: a contact without a multiplier counts as valid (CCC=1) marks none",
       "FRQ=7\r\nMOD=CW\r\nMMD=4\r\nCCC=1\r\nCNO=-1\r\nMLN=11\r\n", "JA4BBB", "7", spotmark::none},
      {"history: a contest period over is not asked, a spot has no time of contact",
       std::string(allja) + "PRD=202004252100-202004262100\r\n", "JA4BBB", "7", spotmark::newmult},
      {"by the call: the same with the period", std::string(bycall) + "PRD=202004252100-202004262100\r\n",
       "JA3QQQ", "7", spotmark::newmult},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    markworld w(r.cfg, worked);
    EXPECT_EQ(w.mark(r.call, r.band), r.want);
  }
}

// Another station of the entry worked the multiplier: the spot is no new one here either.
TEST(bandmap_mark, another_stations_multiplier_counts) {
  markworld w(allja, logline("JA1ABC", "7", "CW", "13M"));
  EXPECT_EQ(w.mark("JA4BBB", "7"), spotmark::newmult);
  peerrec p;
  p.station = "B";
  p.recno = 1;
  p.line = logline("JA9PPP", "7", "CW", "25M").substr(0, 200);
  p.entry = dupe_make(w.k.cfg, 1, p.line);
  w.k.log.peers.push_back(p);
  EXPECT_EQ(w.mark("JA4BBB", "7"), spotmark::none);
}

}  // namespace
}  // namespace kob::testing
