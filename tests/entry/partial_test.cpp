// The partial and super check while the call is typed on a terminal: where they stand, what they
// list at each key, the dupe reversed, CTRL+P, and the HAMLOG area given back when the call is left.
#include <gtest/gtest.h>

#include "aids/scpfile.h"
#include "entryfixture.h"
#include "term/conout.h"

namespace kob {
namespace {

using namespace testing;

struct partialworld : entryworld {
  // The log: JA1ABC on 7 CW (a dupe for the page), JA1ABD on 14 CW, JH1XYZ.
  void start(std::string_view cfg, std::string_view scp = "# test list\r\nJA1ABC\r\nJR1ABZ\r\n7K1ABC\r\nJA1AXX\r\n") {
    dir.write("MASTER.SCP", scp);
    configure("FRQ=7\r\nMOD=CW\r\nMLN=11\r\nCNO=-1\r\nSCP=" + dir.path + "MASTER.SCP\r\n" + std::string(cfg),
              logline("JA1ABC", "7") + logline("JA1ABD", "14") + logline("JH1XYZ", "7"));
    auto& parts = static_cast<kobparts&>(*k.entrycalls);
    scp_load(parts.aids.scp, parts.lookup.ndx, k.cfg, k.m);
  }
  std::string row(int r) const {
    std::string s = cells(0, r, screen_cols);
    return s.erase(s.find_last_not_of(' ') + 1);
  }
  // Rows from the first one, joined by "|".
  std::string rows(int first, int n) const {
    std::string all;
    for (int r = first; r < first + n; ++r) all += (r > first ? "|" : "") + row(r);
    return all;
  }
  int hamtop() const { return k.cfg.hap - 1; }
};

TEST(entry_partial, each_key_lists_the_calls_that_contain_what_was_typed) {
  partialworld w;
  w.start("");
  std::vector<std::string> seen;
  auto look = [&] { seen.push_back(w.rows(w.hamtop(), 3)); };
  w.steps.push_back(typed("J"));
  w.steps.push_back(typed("A1", look));
  w.steps.push_back(typed("A", look));
  w.steps.push_back(typed("B", look));
  w.steps.push_back(typed("\x7f", look));  // backspace: the list widens again
  uint8_t dupe = 0, other = 0;
  w.steps.push_back(typed("\r", [&] {
    look();
    dupe = w.tm.attr(6, w.hamtop());
    other = w.tm.attr(13, w.hamtop());
  }));
  w.steps.push_back(typed("", look));
  w.run();
  std::vector<std::string> want = {
      "||",  // one character lists nothing
      " ログ JA1ABC JA1ABD| SCP  JA1ABC JA1AXX|",
      " ログ JA1ABC JA1ABD| SCP  JA1ABC JA1AXX|",
      " ログ JA1ABC JA1ABD| SCP  JA1ABC|",
      " ログ JA1ABC JA1ABD| SCP  JA1ABC JA1AXX|",
      "||",  // the call left: the HAMLOG area is the lookup's again
  };
  for (std::string& row : want) row = show(row);
  EXPECT_EQ(seen, want);
  EXPECT_EQ(dupe, static_cast<uint8_t>(w.k.cfg.hcd | attrbit::reverse));
  EXPECT_EQ(other, w.k.cfg.hce);
}

TEST(entry_partial, where_it_stands_and_how_it_is_switched_off) {
  struct row {
    const char* name;
    const char* cfg;
    std::string keys;
    int first;              // rows from the HAMLOG area's top
    const char* whiletyped;  // those rows while the call is edited
    const char* afterwards;  // and after RETURN
  } rows[] = {
      {"in the HAMLOG area", "PCK=1\r\n", "1AB", 0, " ログ JA1ABC JA1ABD| SCP  7K1ABC JA1ABC JR1ABZ", "|"},
      {"rows of its own below the lookup", "PCK=2\r\nPCH=2\r\n", "1AB", 6, " ログ JA1ABC JA1ABD| SCP  7K1ABC JA1ABC JR1ABZ",
       " ログ JA1ABC JA1ABD| SCP  7K1ABC JA1ABC JR1ABZ"},
      {"off by PCK=0", "PCK=0\r\n", "1AB", 0, "|", "|"},
      {"off by CTRL+P, the call typed on", "", "1A\x10" "B", 0, "|", "|"},
      {"CTRL+P twice: on again", "", "1A\x10\x10" "B", 0, " ログ JA1ABC JA1ABD| SCP  7K1ABC JA1ABC JR1ABZ", "|"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    partialworld w;
    w.start(r.cfg);
    std::string during, after;
    for (char c : r.keys) w.steps.push_back(typed(std::string(1, c)));
    w.steps.push_back(typed("\r", [&] { during = w.rows(w.hamtop() + r.first, 2); }));
    w.steps.push_back(typed("", [&] { after = w.rows(w.hamtop() + r.first, 2); }));
    w.run();
    EXPECT_EQ(during, show(r.whiletyped));
    EXPECT_EQ(after, show(r.afterwards));
    EXPECT_EQ(w.text(0, f_call), "1AB   ");
  }
}

// A key with too short a call leaves the area blank, and blanks again only what was written
// there since: a list it drew and text another part wrote both go at the next key.
TEST(entry_partial, a_short_call_leaves_the_area_blank_whatever_stood_there) {
  struct row {
    const char* name;
    std::vector<const char*> keys;  // the last one is typed after the foreign text is written
    bool foreign;                    // text written into the area before the last key
  } rows[] = {
      {"a list, then back to one character", {"JA", "\x7f"}, false},
      {"text written while the call was short", {"J", "\x7f"}, true},
      {"text written after a blank key, the call still short", {"J", "\x7f", "1"}, true},
      {"nothing written: the area stays blank", {"J", "\x7f", "1"}, false},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    partialworld w;
    w.start("");
    std::string seen;
    for (size_t i = 0; i + 1 < r.keys.size(); ++i) w.steps.push_back(typed(r.keys[i]));
    w.steps.push_back(typed(r.keys.back(), [&] {
      if (r.foreign) putstr_at(w.k.m, 10, w.hamtop() + 1, "JR1XYZ", attr_white);
    }));
    w.steps.push_back(typed("", [&] { seen = w.rows(w.hamtop(), 3); }));
    w.run();
    EXPECT_EQ(seen, "||");
  }
}

TEST(entry_partial, a_long_list_ends_in_a_mark_on_its_last_row) {
  std::string scp;
  for (int i = 0; i < 200; ++i) scp += "JA" + std::to_string(i % 10) + "A" + static_cast<char>('A' + i / 10 % 26) + "\r\n";
  partialworld w;
  w.start("PCK=2\r\nPCH=2\r\n", scp);
  std::string last;
  w.steps.push_back(typed("JA"));
  w.steps.push_back(typed("", [&] { last = w.row(w.k.cfg.uzp - 2); }));
  w.run();
  EXPECT_EQ(last.substr(last.size() - 3), "...");
  EXPECT_LE(static_cast<int>(last.size()), 79);
}

}  // namespace
}  // namespace kob
