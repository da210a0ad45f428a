// The help stream that the build appended to build/kob, read back through the trailer page by
// page and compared with the sources; KOB.HLP beside it holds the same stream.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "mkhelp/helpappend.h"
#include "mkhelp/helpsource.h"
#include "mkhelp/helpstream.h"
#include "show.h"
#include "support/text.h"
#include "term/helpstream.h"

namespace kob::help {
namespace {

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(kobfile, appended_stream_matches_the_sources_page_by_page) {
  std::string kob = slurp(KOB_BINARY_DIR "/kob");
  ASSERT_GT(kob.size(), 4u) << "build/kob is missing";
  auto start = trailer_start(kob);
  ASSERT_TRUE(start) << "build/kob does not end with the help trailer";
  EXPECT_EQ(kob.substr(0, 4), "\x7F" "ELF");
  std::string_view stream = *appended_stream(kob);
  // No second stream or trailer inside the first one.
  EXPECT_EQ(stream.find(helptrailer_magic), std::string_view::npos);

  helpsource src = read_help_dir(KOB_SOURCE_DIR "/data/help");
  std::vector<issue> issues;
  auto want = encode_pages(src, issues);
  auto got = parse_stream(stream, issues);
  ASSERT_TRUE(issues.empty()) << issues[0].where << ": " << issues[0].message;
  ASSERT_EQ(got.size(), want.size()) << "rebuild kob after changing data/help";
  for (size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE("page " + std::to_string(want[i].number));
    EXPECT_EQ(got[i].number, want[i].number);
    EXPECT_EQ(got[i].col, want[i].col);
    EXPECT_EQ(got[i].row, want[i].row);
    EXPECT_EQ(got[i].title, want[i].title) << show(got[i].title);
    ASSERT_EQ(got[i].lines.size(), want[i].lines.size());
    for (size_t l = 0; l < want[i].lines.size(); ++l)
      EXPECT_EQ(got[i].lines[l], want[i].lines[l])
          << "line " << l + 1 << ": " << show(got[i].lines[l]) << " | "
          << show(want[i].lines[l]);
  }
  EXPECT_TRUE(stream.ends_with("#End\r\n"));
}

TEST(kobfile, help_file_beside_the_program_is_the_same_plain_stream) {
  std::string kob = slurp(KOB_BINARY_DIR "/kob");
  std::string hlp = slurp(KOB_BINARY_DIR "/KOB.HLP");
  ASSERT_FALSE(hlp.empty());
  ASSERT_TRUE(appended_stream(kob));
  EXPECT_EQ(*appended_stream(kob), hlp);
  EXPECT_NE(hlp[0], 'M');  // read from its start, not taken for a DOS program file
}

}  // namespace
}  // namespace kob::help
