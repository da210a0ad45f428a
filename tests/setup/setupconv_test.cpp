// The build's converter of data/setup: Shift-JIS with CR LF, and the faults that stop the build.
#include "mksetup/setupconv.h"

#include <gtest/gtest.h>

#include "setup/setupdata.h"
#include "support/text.h"

namespace kob::setupconv {
namespace {

TEST(setupconv, lines_become_shift_jis_with_cr_lf) {
  std::vector<help::issue> issues;
  std::string s = make_stream({{"a.txt", kob::testing::utf(u8"<<KOB Setup Data Revision:03/01/04>>\n#ContestDat ＡＬＬ\n")},
                               {"b.txt", "CST=x\r\n#End\n"}},
                              issues);
  EXPECT_TRUE(issues.empty());
  EXPECT_EQ(s, "<<KOB Setup Data Revision:03/01/04>>\r\n#ContestDat ＡＬＬ\r\nCST=x\r\n#End\r\n");
}

TEST(setupconv, faults_that_stop_the_build) {
  struct row {
    const char* name;
    std::string text;
    std::string where;
  };
  const std::string head = "<<KOB Setup Data Revision:03/01/04>>\n";
  const row rows[] = {
      {"a character CP932 lacks", head + "CST=\xF0\x9F\x98\x80\n#End\n", "t.txt:2"},
      {"a line the reader would cut", head + std::string(126, 'x') + "\n#End\n", "t.txt:2"},
      {"no revision marker", "#ContestDat A\n#End\n", "t.txt:1"},
      {"no end line", head + "#ContestDat A\n", "stream"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    std::vector<help::issue> issues;
    make_stream({{"t.txt", r.text}}, issues);
    ASSERT_EQ(issues.size(), 1u);
    EXPECT_EQ(issues[0].where, r.where);
  }
}

}  // namespace
}  // namespace kob::setupconv
