// The help check: every page the program opens is written, converts to CP932 and fits its screen.
#include <gtest/gtest.h>

#include <set>

#include "mkhelp/helpsource.h"
#include "mkhelp/helpstream.h"

namespace kob::help {
namespace {

// Every page number the logger opens, from the screens that call the help viewer.
struct pagerange {
  int first;
  int last;
  const char* what;
};
constexpr pagerange opened[] = {
    {1, 1, "line-editing keys (sub-page 1 of every field menu)"},
    {2, 2, "function keys of input mode (sub-page 2 of the input-mode field menus)"},
    {3, 3, "function keys of CW input mode (sub-page 2 of the CW field menus)"},
    {4, 4, "function keys of correction mode (sub-page 2 of the correction field menus)"},
    {11, 11, "defaults and timer screen, HELP in its form"},
    {12, 12, "scroll lists: correction list, multiplier list, city list"},
    {13, 13, "the HAMLOG append question"},
    {14, 14, "log output: the output choice"},
    {15, 15, "log output: printer ready"},
    {16, 16, "CW terminal mode"},
    {17, 17, "program end question"},
    {18, 18, "a note on the HAMLOG append"},
    {110, 129, "entry fields in input mode (110 + field)"},
    {130, 130, "memo form in input mode"},
    {210, 229, "entry fields in CW input mode (210 + field)"},
    {230, 230, "memo form in CW input mode"},
    {310, 329, "fields in correction mode (310 + field)"},
    {1405, 1405, "log output: long contest numbers"},
    {1406, 1406, "log output: this station's log or the merged log of all stations"},
    {1499, 1499, "log output: finishing and sending the electronic log"},
    {1501, 1501, "log output: ruled-line choice"},
    {1601, 1605, "kobsetup: its start and its four question groups"},
};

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
  for (const auto& r : opened)
    for (int n = r.first; n <= r.last; ++n)
      EXPECT_TRUE(have.contains(n)) << "missing help page " << n << ": " << r.what;
}

TEST_F(helpcheck, no_page_that_nothing_opens) {
  for (const auto& p : *pages) {
    bool known = false;
    for (const auto& r : opened) known = known || (p.number >= r.first && p.number <= r.last);
    EXPECT_TRUE(known) << "help page " << p.number << " is never opened (a wrong number?)";
  }
}

TEST_F(helpcheck, every_page_fits_its_screen) {
  for (const auto& p : *pages)
    for (const auto& i : check_layout(p)) ADD_FAILURE() << i.where << ": " << i.message;
}

}  // namespace
}  // namespace kob::help
