// Keys typed ahead, as a fast operator's burst or a paste arrives, reach the fields of every
// editor in order: the simple correction, the record list's editor and the memo form.
#include <gtest/gtest.h>

#include "entry/logarea.h"
#include "entryfixture.h"

namespace kob::testing {
namespace {

std::string tenrecords() {
  std::string log;
  for (int i = 1; i <= 10; ++i) log += logline("JA" + std::to_string(i % 10) + "XYZ", "7", "CW", "13M");
  return log;
}

TEST(typeahead, a_burst_after_a_function_key_lands_in_the_correction_editors_fields) {
  struct row {
    const char* name;
    std::vector<std::string> bursts;  // each typed in one go
  } rows[] = {
      // SHIFT+↑, F4, 27H, F10, RETURN: the last record's received number becomes 27H.
      {"simple correction, one burst", {"\e[1;2A\eOS27H\e[21~\r", "\e"}},
      // F15, then RETURN on the last record with the rest behind it; ESC leaves the list.
      {"the record list's editor", {"\e[15;2~", "\r\eOS27H\e[21~\r", "\e"}},
  };
  for (const row& rw : rows) {
    SCOPED_TRACE(rw.name);
    entryworld w;
    const std::string before = tenrecords();
    w.configure("CNO=-1\r\n", before);  // numbers of letters and digits, as the demo station's
    tyokuzendsp(w.k);
    for (const std::string& b : rw.bursts) w.steps.push_back(typed(b));
    w.run();
    std::string after = w.logfile();
    ASSERT_EQ(after.size(), before.size());
    std::string want = before;
    want.replace(9 * 202 + 174, 26, "27H" + std::string(23, ' '));
    EXPECT_EQ(after, want);
  }
}

TEST(typeahead, a_burst_after_home_lands_in_both_memos) {
  entryworld w;
  w.configure();
  w.steps = {typed("\e[1~PAGE ONE\rCOMMON TEXT\r")};
  w.run();
  EXPECT_EQ(std::string(w.k.entry.slot[0].memo.data(), 8), "PAGE ONE");
  EXPECT_EQ(std::string(w.k.entry.common.data(), 11), "COMMON TEXT");
}

}  // namespace
}  // namespace kob::testing
