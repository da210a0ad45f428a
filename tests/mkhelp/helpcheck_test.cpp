// The help check: every page the program opens is written, converts to CP932 and fits its screen.
#include <gtest/gtest.h>

#include <set>

#include "mkhelp/helpsource.h"
#include "mkhelp/helpstream.h"
#include "term/helppages.h"

namespace kob::help {
namespace {

class helpcheck : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    src = new helpsource(read_help_dir(KOB_SOURCE_DIR "/data/help"));
    pages = new std::vector<streampage>(encode_pages(*src, encode_issues));
  }
  static void TearDownTestSuite() {
    delete pages;
    delete src;
  }
  static inline helpsource* src = nullptr;
  static inline std::vector<streampage>* pages = nullptr;
  static inline std::vector<issue> encode_issues;
};

TEST_F(helpcheck, sources_read_and_convert_to_cp932) {
  for (const auto& i : src->issues) ADD_FAILURE() << i.where << ": " << i.message;
  for (const auto& i : encode_issues) ADD_FAILURE() << i.where << ": " << i.message;
}

TEST_F(helpcheck, every_page_the_program_opens_is_there) {
  std::set<int> have;
  for (const auto& p : *pages) have.insert(p.number);
  for (const helprange& r : help_pages)
    for (int n = r.first; n <= r.last; ++n)
      EXPECT_TRUE(have.contains(n)) << "missing help page " << n << ": " << r.what;
}

TEST_F(helpcheck, no_page_that_nothing_opens) {
  for (const auto& p : *pages) {
    bool known = false;
    for (const helprange& r : help_pages) known = known || (p.number >= r.first && p.number <= r.last);
    EXPECT_TRUE(known) << "help page " << p.number << " is never opened (a wrong number?)";
  }
}

TEST_F(helpcheck, every_page_fits_its_screen) {
  for (const auto& p : *pages)
    for (const auto& i : check_layout(p)) ADD_FAILURE() << i.where << ": " << i.message;
}

}  // namespace
}  // namespace kob::help
