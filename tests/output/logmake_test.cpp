// F19 as a whole: the files of each choice compared byte for byte with reviewed copies, the
// prompts that end it, and the messages of the files that fail.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>

#include "output/outfixture.h"
#include "support/text.h"

namespace kob {
namespace {

// KOB_GOLDEN=1 writes the files afresh (review them by eye before committing them).
std::string golden_path(std::string_view name) {
  return std::string(KOB_SOURCE_DIR) + "/tests/output/golden/" + std::string(name);
}
void golden(std::string_view name, const std::string& got) {
  if (std::getenv("KOB_GOLDEN")) {
    std::ofstream(golden_path(name), std::ios::binary) << got;
    return;
  }
  std::ifstream in(golden_path(name), std::ios::binary);
  std::string want((std::istreambuf_iterator<char>(in)), {});
  ASSERT_FALSE(want.empty()) << "no golden file " << name;
  EXPECT_TRUE(got == want) << name << " differs:\n" << testing::show(got);
}

struct logmake_run : ::testing::Test, testing::outworld {};

struct goldencase {
  const char* name;
  std::vector<std::string> keys;
  const char* ken;
  int ccc;
  int lin;
  std::vector<std::pair<const char*, const char*>> files;  // output file, golden file
};

TEST_F(logmake_run, the_files_of_each_choice_match_their_reviewed_copies) {
  const goldencase cases[] = {
      {"files, NEC ruled lines", {"3", "1"}, "0", 2, 70,
       {{"JARL_LOG.TXT", "small_nec_jarl.txt"}, {"CALL_CHK.TXT", "small_call_chk.txt"},
        {"MULT_CHK.TXT", "small_mult_chk.txt"}}},
      {"files, JIS ruled lines", {"3", "2"}, "0", 2, 70, {{"JARL_LOG.TXT", "small_jis_jarl.txt"}}},
      {"compact sheets", {"3", "1"}, "0", 2, 66, {{"JARL_LOG.TXT", "small_lin66_jarl.txt"}}},
      {"no points", {"3", "1"}, "party", 2, 70, {{"JARL_LOG.TXT", "small_party_jarl.txt"}}},
      {"no multipliers", {"3", "1"}, "0", 1, 70, {{"JARL_LOG.TXT", "small_ccc1_jarl.txt"}}},
      {"electronic log", {"4"}, "0", 2, 70, {{"JARL_LOG.TXT", "small_email.txt"}}},
  };
  for (const goldencase& c : cases) {
    SCOPED_TRACE(c.name);
    k.cfg.ken = c.ken;
    k.cfg.ccc = static_cast<int16_t>(c.ccc);
    k.cfg.lin = static_cast<int16_t>(c.lin);
    // The log is made under the settings, as a contest is logged under them.
    k.log.logcount = 0;
    writefile("");
    add_small_log();
    for (const char* f : {"JARL_LOG.TXT", "CALL_CHK.TXT", "MULT_CHK.TXT"}) std::filesystem::remove(out + f);
    EXPECT_EQ(f19(c.keys), "");
    for (const auto& [file, copy] : c.files) golden(copy, this->file(file));
    if (c.ccc == 1 || c.keys[0] == "4") EXPECT_FALSE(exists("MULT_CHK.TXT"));
  }
}

}  // namespace
}  // namespace kob
