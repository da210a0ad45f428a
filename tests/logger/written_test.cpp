// After F19 writes the log's files, a window says what was written where and from how many
// records, until a key: typed as a terminal sends the keys.
#include <gtest/gtest.h>

#include "entry/entryfixture.h"
#include "platform/sjis.h"

namespace kob {
namespace {

using namespace testing;

bool shows(entryworld& w, const std::string& text) {
  for (int r = 0; r < 25; ++r)
    if (w.tm.row(r).find(text) != std::string::npos) return true;
  return false;
}

TEST(written, the_files_f19_wrote_are_named_until_a_key) {
  struct row {
    const char* name;
    std::vector<std::string> keys;  // after SHIFT+F9, terminal bytes
    std::vector<std::string> files;
  };
  const row rows[] = {
      {"3 the sheets and check lists", {"3", "1"}, {"JARL_LOG.TXT", "CALL_CHK.TXT"}},
      {"6 ADIF", {"6"}, {"KOB_LOG.ADI"}},
      {"7 Cabrillo", {"7"}, {"KOB_LOG.CBR"}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    entryworld w;
    w.configure("HIN=10M\r\nMLN=11\r\nJAL=" + w.dir.path + "JARL_LOG.TXT\r\nJAC=" + w.dir.path + "CALL_CHK.TXT\r\n",
                logline("JA2XYZ") + logline("JA3XYZ"));
    bool named = false, closed = false;
    w.steps.push_back(typed("\x1b[20;2~"));  // SHIFT+F9
    for (const std::string& k : r.keys) w.steps.push_back(typed(k));
    w.steps.push_back(step(keys::esc, 0, [&] {
      named = shows(w, sjis_to_utf8("ログ 2 件から作成しました。"));
      for (const std::string& f : r.files) named = named && shows(w, f);
    }));
    w.steps.push_back(step("", 0, [&] { closed = !shows(w, sjis_to_utf8("件から作成しました")); }));
    try {
      w.run();
    } catch (const std::runtime_error& e) {
      ADD_FAILURE() << e.what() << "\n" << w.tm.rows(0, 24);
    }
    EXPECT_TRUE(named) << w.tm.rows(0, 24);
    EXPECT_TRUE(closed) << "a key closes it";
    for (const std::string& f : r.files) EXPECT_FALSE(w.dir.read(f).empty()) << f;
  }
}

}  // namespace
}  // namespace kob
