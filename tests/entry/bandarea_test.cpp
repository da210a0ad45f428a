// The band map in the HAMLOG area (CTRL+F) through the real entry loop on a terminal: the page's
// band's spots while the cursor stays in the form, the partial check taking the area while the
// call is typed and giving it back, the spot worked marked a dupe after the commit, a spot that
// comes while the form waits, and CTRL+F again giving the area its usual content.
#include <gtest/gtest.h>

#include "entry/bandarea.h"
#include "entryfixture.h"

namespace kob::testing {
namespace {

constexpr const char* ctrl_f = "\x06";

struct areaworld : entryworld {
  explicit areaworld(std::string_view cfg = "") {
    configure("FRQ=7\r\nMOD=CW\r\nMLN=11\r\nCNO=-1\r\nMMD=4\r\nCCC=2\r\n" + std::string(cfg),
              logline("JA1ABC", "7", "CW", "13M"));
    spotat("JA2BB", 7'012'000);
    spotat("JA3XYZ", 7'005'000);
    spotat("JA1ABC", 7'025'300);
    spotat("JA6AAA", 14'012'000);
  }
  void spotat(const char* call, int64_t hz) {
    spot s;
    s.call = call;
    s.hz = hz;
    s.spotter = "JA1AAA";
    k.cluster.feed.spots.add(s, static_cast<int64_t>(k.m.clk.monotonic_ms() / 1000));
  }
  std::string row(int r) const {
    std::string s = cells(0, r, screen_cols);
    return s.erase(s.find_last_not_of(' ') + 1);
  }
  // The HAMLOG area's rows joined by "|", blank ones at its end left off.
  std::string area() const {
    std::string all;
    for (int r = k.cfg.hap - 1; r < k.cfg.uzp - 1; ++r) all += row(r) + "|";
    return all.erase(all.find_last_not_of('|') + 1);
  }
  // Waits long enough for the idle work, then looks.
  void look(std::string& into) {
    steps.push_back(quiet(bandarea_spot_ms + 50));
    steps.push_back(step("", 0, [this, &into] { into = area(); }));
  }
};

TEST(band_area, the_map_in_the_hamlog_area_while_the_operator_types) {
  areaworld w;
  std::string on, typing, left, logged, arrived, off;
  int field_on = -1;
  w.steps.push_back(typed(ctrl_f));
  w.look(on);
  w.steps.push_back(step("", 0, [&] { field_on = w.current_field(); }));
  w.steps.push_back(typed("JA2BB"));
  w.look(typing);
  w.steps.push_back({keys::fn(4)});
  w.look(left);
  w.steps.push_back(typed("13M"));
  w.steps.push_back({keys::fn(10)});
  w.steps.push_back(typed("\r"));
  w.look(logged);
  w.steps.push_back(step("", 0, [&] { w.spotat("JA4AAA", 7'020'000); }));
  w.look(arrived);
  w.steps.push_back(typed(ctrl_f));
  w.look(off);
  w.run();

  const std::string map = utf(u8" バンドマップ 7MHz 3局|      7005.0 JA3XYZ|      7012.0 JA2BB|      7025.3 JA1ABC    重複");
  EXPECT_EQ(on, map);
  EXPECT_EQ(field_on, f_call) << "the cursor stays in the call field";
  EXPECT_EQ(typing.find(utf(u8"バンドマップ")), std::string::npos) << "the partial check has the area: " << typing;
  EXPECT_EQ(left, map) << "the call left without earlier QSOs gives the area back";
  EXPECT_EQ(logged, utf(u8" バンドマップ 7MHz 3局|      7005.0 JA3XYZ|      7012.0 JA2BB     重複|"
                        u8"      7025.3 JA1ABC    重複"));
  EXPECT_EQ(arrived, utf(u8" バンドマップ 7MHz 4局|      7005.0 JA3XYZ|      7012.0 JA2BB     重複|"
                         u8"      7020.0 JA4AAA|      7025.3 JA1ABC    重複"));
  EXPECT_EQ(w.k.log.logcount, 2) << w.logfile();
  EXPECT_EQ(off, "") << "the area's usual content: nothing for a blank page";
}

// With the partial check on rows of its own (PCK=2) the map stays while the call is typed; the
// map's rows are the lookup's, above the check's.
TEST(band_area, the_check_on_rows_of_its_own_leaves_the_map) {
  areaworld w("PCK=2\r\nPCH=2\r\n");
  std::string typing;
  w.steps.push_back(typed(ctrl_f));
  w.steps.push_back(typed("JA2B"));
  w.look(typing);
  w.run();
  EXPECT_EQ(typing.substr(0, typing.find('|')), show(" バンドマップ 7MHz 3局"));
  EXPECT_NE(typing.find(utf(u8"7012.0 JA2BB")), std::string::npos) << typing;
}

}  // namespace
}  // namespace kob::testing
