// Every page appended to build/kob, shown by the program's own help viewer on the test machine:
// each body line stands on its row and column inside the frame, and the frame stays whole.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "mkhelp/helpappend.h"
#include "mkhelp/helpstream.h"
#include "platform/sjis.h"
#include "platform/testing/fakes.h"
#include "show.h"
#include "support/text.h"
#include "term/helpview.h"
#include "term/term.h"

namespace kob::help {
namespace {

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The visible text of a body line: colour sequences dropped.
std::string visible(std::string_view line) {
  std::string out;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] != '\x1B') {
      out += line[i];
      continue;
    }
    while (i < line.size() && !std::isalpha(static_cast<unsigned char>(line[i])) ) ++i;
    if (i < line.size() && line[i] == '[') ++i;
    while (i < line.size() && !std::isalpha(static_cast<unsigned char>(line[i]))) ++i;
  }
  return out;
}

bool positions(std::string_view line) {
  for (size_t i = 0; i + 1 < line.size(); ++i)
    if (line[i] == '\x1B')
      for (size_t j = i + 1; j < line.size(); ++j)
        if (std::isalpha(static_cast<unsigned char>(line[j]))) {
          if (line[j] != 'm') return true;
          break;
        }
  return false;
}

TEST(kobview, every_page_shows_inside_its_frame) {
  const std::string kobpath = KOB_BINARY_DIR "/kob";
  std::string kob = slurp(kobpath);
  auto stream = appended_stream(kob);
  ASSERT_TRUE(stream) << "build/kob carries no help stream";
  std::vector<issue> issues;
  auto pages = parse_stream(*stream, issues);
  ASSERT_FALSE(pages.empty());
  const std::string bar = sjis_cell_utf8(0x96, false);  // the frame's vertical line

  for (const auto& p : pages) {
    SCOPED_TRACE("page " + std::to_string(p.number));
    testing::testmachine tm;
    term t(tm.m);
    std::vector<std::string> shown;
    // The screen is read once the viewer waits for its key, with the footer drawn; the viewer
    // first throws away keys typed before, so a key given too early would be lost.
    const std::string footer = testing::utf(u8"ヘルプ終了");
    int polls = 0;
    tm.keys.on_empty = [&] {
      if (++polls > 1000 && tm.keys.pending() == 0) tm.keys.push("\x1B");  // never hang
      if (!shown.empty() || tm.row(23).find(footer) == std::string::npos) return;
      for (int r = 0; r < screen_rows; ++r) shown.push_back(tm.row(r));
      tm.keys.push("x");
    };
    int key = helpview(t, kobpath, help_header, {p.number, help_last});
    ASSERT_EQ(key, 'x');
    ASSERT_EQ(shown.size(), static_cast<size_t>(screen_rows));

    for (int r = 1; r <= 22; ++r) {
      EXPECT_TRUE(shown[r].starts_with(bar) && shown[r].ends_with(bar))
          << "row " << r << " lost its frame: " << shown[r];
    }
    for (size_t i = 0; i < p.lines.size(); ++i) {
      if (positions(p.lines[i])) break;  // the rows after a cursor move are the page's own
      std::string text;
      ASSERT_TRUE(from_cp932(visible(p.lines[i]), text)) << show(p.lines[i]);
      int cols = text_columns(p.lines[i]);
      std::string want = bar + std::string(static_cast<size_t>(p.col - 1), ' ') + text +
                         std::string(static_cast<size_t>(78 - (p.col - 1) - cols), ' ') + bar;
      EXPECT_EQ(shown[p.row - 1 + static_cast<int>(i)], want) << "line " << i + 1;
    }
  }
}

}  // namespace
}  // namespace kob::help
