// The entry category: asked from the contest's CTG= list, written as Ecc= with its comment, the
// earlier KOB.CFG's code as the default.
#include <gtest/gtest.h>

#include "setup/setupfixture.h"
#include "setup/setupgroups.h"
#include "setup/setupmain.h"
#include "setup/setupui.h"
#include "support/text.h"

namespace kob {
namespace {

using testing::setupworld;

constexpr const char* down = "\x1b[B";
constexpr const char* esc = "\x1b";

// "A" lists three categories, "B" none; "C" has the codes of another contest.
setupstream categories() {
  return testing::stream_of({"#ContestDat A", "MMD=4", "CTG=CA:電信　オールバンド", "CTG=P50:電話　50MHz",
                             "CTG=XMA:電信電話　マルチオペ", "#ContestDat B", "MMD=6", "#End"});
}

// The lines of KOB.CFG after the categories, up to the next group.
const std::string comment = "    参加部門種目コード (電子ログの部門、CTG= の一覧から選びます)\r\n";
const std::string ctglines = "CTG=CA:電信　オールバンド\r\nCTG=P50:電話　50MHz\r\nCTG=XMA:電信電話　マルチオペ\r\n";

TEST(setupcategory, the_category_is_asked_from_the_contests_list) {
  struct row {
    const char* name;
    const char* oldcfg;             // an earlier KOB.CFG read first, or ""
    std::string pick;               // the contest list's label
    std::vector<std::string> keys;  // the category list's keys; none when it is not asked
    std::string written;            // KOB.CFG from the last CTG= line (or CTG=#) to [CRT-SET]
  };
  const row rows[] = {
      {"the 2nd by the cursor", "", "1", {down, "\r"}, ctglines + comment + "Ecc=P50\r\n"},
      {"the 3rd by its digit", "", "1", {"2"}, ctglines + comment + "Ecc=XMA\r\n"},
      {"RETURN takes the first", "", "1", {"\r"}, ctglines + comment + "Ecc=CA\r\n"},
      {"ESC without an earlier code: none", "", "1", {esc}, ctglines},
      {"a contest without categories asks nothing", "", "2", {}, "CTG=#\r\n"},
      {"その他 without categories asks nothing", "", "0", {}, "CTG=#\r\n"},
      {"the earlier code kept with RETURN", "Ecc=XMA\r\n", "1", {"\r"}, ctglines + comment + "Ecc=XMA\r\n"},
      {"the earlier code kept with ESC", "Ecc=XMA\r\n", "1", {esc}, ctglines + comment + "Ecc=XMA\r\n"},
      {"the earlier code is the bar's start", "Ecc=P50\r\n", "1", {down, "\r"}, ctglines + comment + "Ecc=XMA\r\n"},
      // An earlier contest's category is no default for another's list.
      {"a code this contest lacks", "CTG=ZZ:旧部門\r\nEcc=ZZ\r\n", "1", {"\r"}, ctglines + comment + "Ecc=CA\r\n"},
      {"a code this contest lacks, ESC", "CTG=ZZ:旧部門\r\nEcc=ZZ\r\n", "1", {esc}, ctglines},
      {"a contest without categories drops the earlier code", "Ecc=XMA\r\n", "2", {}, "CTG=#\r\n"},
      // その他 keeps the earlier file's categories and asks from them.
      {"その他 with the earlier file's list", "CTG=ZZ:旧部門\r\nCTG=YY\r\nEcc=ZZ\r\n", "0", {down, "\r"},
       "CTG=ZZ:旧部門\r\nCTG=YY\r\n" + comment + "Ecc=YY\r\n"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    setupworld w;
    w.s.defs = categories();
    if (*r.oldcfg) {
      ASSERT_TRUE(setup_readfile(w.s, w.dir.write("OLD.CFG", r.oldcfg)));
    }
    // After the category: the other questions of that choice, each with RETURN.
    std::vector<std::string> keys{r.pick};
    keys.insert(keys.end(), r.keys.begin(), r.keys.end());
    keys.insert(keys.end(), r.pick == "0" ? 10 : 2, "\r");
    std::string list;
    EXPECT_EQ(w.run(keys, [&] { setup_contest(w.s); },
                    [&] {
                      std::string screen = w.tm.rows(0, 24);
                      if (screen.find(testing::show("参加部門を選択します")) != std::string::npos) list = screen;
                    }),
              -1);
    EXPECT_EQ(!list.empty(), !r.keys.empty());
    ASSERT_EQ(setup_write(w.tm.m.env, w.dir.path + "KOB.CFG", w.s.tpl, w.s.comments, w.s.cnv, w.s.defs).status, 0);
    std::string cfg = w.dir.read("KOB.CFG");
    size_t from = cfg.find("\r\nCTG=") + 2, to = cfg.find("[CRT-SET]");
    ASSERT_LT(from, to);
    EXPECT_EQ(testing::show(cfg.substr(from, to - from)), testing::show(r.written));
    // The rest of the contest's keys are unchanged by the question.
    EXPECT_EQ(setup_value(w.s.tpl, "MMD="), r.pick == "1" ? "4" : r.pick == "2" ? "6" : "3");
  }
}

TEST(setupcategory, the_list_shows_code_and_name_under_its_label) {
  setupworld w;
  w.s.defs = categories();
  std::string list;
  w.run({"1", "1", "\r", "\r"}, [&] { setup_contest(w.s); },
        [&] {
          if (list.empty() && w.tm.rows(0, 24).find(testing::show("参加部門を選択します")) != std::string::npos)
            list = w.tm.rows(0, 24);
        });
  // The codes stand in a column of the longest code's width and two blanks, the names after it.
  for (const char* item : {" 0: CA   電信　オールバンド", " 1: P50  電話　50MHz", " 2: XMA  電信電話　マルチオペ"})
    EXPECT_NE(list.find(testing::show(item)), std::string::npos) << item << "\n" << list;
  EXPECT_NE(list.find(" Ecc= "), std::string::npos) << list;
  EXPECT_EQ(setup_value(w.s.tpl, "Ecc="), "P50");
  EXPECT_TRUE(setup_isfixed(w.s.tpl, "Ecc="));
}

}  // namespace
}  // namespace kob
