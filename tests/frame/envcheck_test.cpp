// The display check: each step's name and result on the screen, the error text of a failed step.
#include "frame/envcheck.h"

#include <gtest/gtest.h>

#include "support/exits.h"
#include "support/text.h"

namespace kob {
namespace {

std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

TEST(envcheck, steps_show_three_to_a_row_and_a_failed_step_ends_the_run) {
  struct row {
    const char* name;
    termcaps caps;
    const char8_t* error;  // the first line of the exit message after "ERR"; null: the check passes
    const char8_t* row1;
    const char8_t* row2;
  } rows[] = {
      {"a full terminal", {16777216, true, true}, nullptr,
       u8"    DIP SW 1-8 OK    CRGC       OK    拡張VRAM   OK",
       u8"    ECG(参考)  OK    GLIO       OK    16 Color   OK"},
      {"no keyboard protocol only reports NO", {256, true, false}, nullptr,
       u8"    DIP SW 1-8 OK    CRGC       OK    拡張VRAM   OK",
       u8"    ECG(参考)  NO    GLIO       OK    16 Color   OK"},
      {"no colours", {0, true, true}, u8"ディップスイッチの設定が８色デジタルモードになっています。",
       u8"    DIP SW 1-8", u8""},
      {"no answers to queries (no cursor addressing)", {256, false, true},
       u8"この機種には、グラフィックチャージャーが登載されていません。", u8"    DIP SW 1-8 OK    CRGC", u8""},
      {"eight colours", {8, true, true}, u8"この機種には、拡張ＧＶＲａｍが登載されていません。",
       u8"    DIP SW 1-8 OK    CRGC       OK    拡張VRAM", u8""},
      {"sixteen colours: the Linux console", {16, true, false}, nullptr,
       u8"    DIP SW 1-8 OK    CRGC       OK    拡張VRAM   OK",
       u8"    ECG(参考)  NO    GLIO       OK    16 Color   OK"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    testing::testkob t;
    int status = -1;
    try {
      envcheck(t.k, r.caps);
    } catch (const testing::exited& e) {
      status = e.status;
    }
    EXPECT_EQ(trimmed(t.tm.row(0)), testing::utf(u8"拡張グラフィック環境の確認を行います。"));
    EXPECT_EQ(trimmed(t.tm.row(1)), testing::utf(r.row1));
    EXPECT_EQ(trimmed(t.tm.row(2)), testing::utf(r.row2));
    if (!r.error) {
      EXPECT_EQ(status, -1);
      EXPECT_EQ(t.k.way.message, "");
      continue;
    }
    EXPECT_EQ(status, 1);
    std::string msg = testing::show(t.k.way.message);  // ESC shows as \e
    EXPECT_EQ(msg.substr(0, msg.find('\n', msg.find('\n') + 1)),
              "\\e[35mERR\n\\e[m" + testing::utf(r.error));
  }
}

}  // namespace
}  // namespace kob
