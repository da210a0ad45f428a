// The contest's rules at the entry: numbers of each kind of contest typed on a terminal, what the
// screen says, what the log holds and what the tally counts; contacts at the end of the period.
#include <gtest/gtest.h>

#include "cfg/cfgkeys.h"
#include "entryfixture.h"
#include "logstore/livescore.h"
#include "output/logrun.h"
#include "output/tally.h"
#include "term/sjtext.h"

namespace kob {
namespace {

using testing::entryworld;
using testing::show;
using testing::typed;
using testing::utf;

// The settings of three kinds of contest, as a definition writes them.
constexpr const char* alljaset = "FRQ=7\r\nMOD=CW\r\nMMD=4\r\nCCC=2\r\nCWF=1\r\nCNO=-1\r\nMLN=11\r\nMLT=PREF\r\nSUF=PLMH\r\n";
constexpr const char* cityset = "FRQ=7\r\nMOD=CW\r\nMMD=3\r\nCCC=2\r\nCNO=-1\r\nMLN=11\r\nMLT=JCC+JCG\r\n";
constexpr const char* nolistset = "FRQ=7\r\nMOD=CW\r\nMMD=4\r\nCCC=2\r\nCNO=-1\r\nMLN=11\r\n";

struct exchrow {
  const char* name;
  const char* settings;
  const char* typed;     // the received number as a terminal sends it (UTF-8)
  const char8_t* words;  // the worked-before area's bottom row; empty: nothing said
  const char* rcvd;      // the received number in the record
  const char* csd;
  const char* mult;      // the multiplier cell of the sheets and the electronic log
  int valid, mults;      // the counts F17 shows
};

TEST(rules_entry, numbers_of_each_kind_of_contest_through_the_entry_loop) {
  const exchrow rows[] = {
      {"ALL JA valid", alljaset, "13m", u8"", "13M", "C", "13      ", 1, 1},
      {"ALL JA wrong power letter", alljaset, "13x", u8"無効なナンバー: 13X の X は P L M H のどれでもありません", "13X", "C",
       " 無  効 ", 0, 0},
      {"ALL JA no power letter", alljaset, "10", u8"無効なナンバー: 10 の末尾に P L M H のどれかがありません", "10", "C",
       " 無  効 ", 0, 0},
      {"ALL JA unknown number", alljaset, "99m", u8"無効なナンバー: 99 は都府県支庁番号にありません", "99M", "C", " 無  効 ", 0, 0},
      // The field takes single bytes only (CNO=-1): full-width digits are refused as they are typed.
      {"ALL JA full-width digits", alljaset, "\xef\xbc\x91\xef\xbc\x93\xef\xbd\x8d", u8"", "", "S", " 無  効 ", 0, 0},
      {"ALL JA empty", alljaset, "", u8"", "", "S", " 無  効 ", 0, 0},
      {"city contest valid", cityset, "1002", u8"", "1002", "C", "1002    ", 1, 1},
      {"city contest wrong suffix", cityset, "1002m", u8"無効なナンバー: 1002M は市郡区番号にありません", "1002M", "C",
       " 無  効 ", 0, 0},
      {"city contest unknown city", cityset, "1099", u8"無効なナンバー: 1099 は市郡区番号にありません", "1099", "C", " 無  効 ", 0, 0},
      {"no list: anything goes", nolistset, "99m", u8"", "99M", "C", "99      ", 1, 1},
  };
  for (const exchrow& r : rows) {
    SCOPED_TRACE(r.name);
    entryworld w;
    w.configure(r.settings);
    std::string said;
    uint8_t rcvdattr = 0;
    int bottom = w.k.cfg.hcp - 1 + w.k.cfg.hch - 1;
    w.steps.push_back(typed("JA1XYZ\r" + std::string(r.typed) + "\r"));
    w.steps.push_back(typed("", [&] {
      said = w.tm.row(bottom);
      while (!said.empty() && said.back() == ' ') said.pop_back();
      rcvdattr = w.tm.attr(field_x(f_rcvdno), field_y(w.k.cfg, f_rcvdno));
    }));
    w.steps.push_back(typed("\r"));
    w.run();
    EXPECT_EQ(said.empty() ? std::string() : said.substr(1), utf(r.words));
    bool refused = !std::u8string_view(r.words).empty();
    EXPECT_EQ(rcvdattr == cfg_colour(2, false), refused);
    std::string file = w.logfile();
    ASSERT_EQ(file.size(), 202u);
    EXPECT_EQ(rtrimmed(file.substr(logline_col(f_rcvdno), 11)), r.rcvd);
    EXPECT_EQ(file.substr(logline_col(f_csd), 1), r.csd);

    work_fill(w.k.log);
    dupe_mark(w.k.log);
    EXPECT_EQ(tally_valid(w.k.log), r.valid);
    mult_mark(w.k.log);
    EXPECT_EQ(multcell(w.k.log.work[0]), r.mult);
    EXPECT_EQ(tally_newmults(w.k.log), r.mults);
    EXPECT_EQ(live_total(w.k.log.live).total.mults, r.mults);
  }
}

// A contest that ends at 21:00: a contact at 20:59 counts, at 21:00 and 21:01 it does not, and the
// entry screen says so when the call field stamps the time.
TEST(rules_entry, contacts_one_minute_before_at_and_after_the_end_of_the_period) {
  struct row {
    int minute;  // past 20:00 on the last day
    bool counts;
    const char8_t* title;  // the title row's period words while the contact is typed
  } rows[] = {
      {59, true, u8"残り 0:01"},
      {60, false, u8"終了"},
      {61, false, u8"終了"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.minute);
    entryworld w;
    w.tm.clk.set({2026, 4, 26, 20 + r.minute / 60, r.minute % 60, 0});
    w.configure(std::string(alljaset) + "PRD=202604252100-202604262100\r\n");
    std::string said, title;
    int bottom = w.k.cfg.hcp - 1 + w.k.cfg.hch - 1;
    w.steps.push_back(typed("JA1XYZ\r13m\r"));
    w.steps.push_back(typed("", [&] {
      said = w.tm.row(bottom);
      title = w.tm.row(w.k.cfg.ttp - 1).substr(55);
    }));
    w.steps.push_back(typed("\r"));
    w.run();
    EXPECT_NE(title.find(utf(r.title)), std::string::npos) << title;
    std::string late = utf(u8"期間外: 交信時刻 04/26 21:0");
    EXPECT_EQ(said.find(late) != std::string::npos, !r.counts) << said;
    ASSERT_EQ(w.k.log.logcount, 1);
    EXPECT_EQ(w.k.log.dupetable[0].flag(), r.counts ? '1' : ' ');
    EXPECT_EQ(live_total(w.k.log.live).score, r.counts ? 1 : 0);
  }
}

}  // namespace
}  // namespace kob
