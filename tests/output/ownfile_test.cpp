// The files F19 replaces: its own earlier outputs at once, any other file only when the operator
// says so, naming it; the first bytes that tell each output.
#include "output/ownfile.h"

#include <gtest/gtest.h>

#include <fstream>

#include "output/outfixture.h"

namespace kob {
namespace {

using testing::golden;

// Reads in binary so that the CR LF bytes reach the recognizer unchanged. A file that cannot be
// opened gives an empty string, which the caller has to check for.
std::string golden_file(std::string_view name) {
  std::ifstream in(std::string(KOB_SOURCE_DIR) + "/tests/output/golden/" + std::string(name), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(ownfile, every_output_is_known_by_its_first_bytes_and_no_other_is) {
  struct row {
    const char* golden;
    outform form;
  } rows[] = {
      {"small_nec_jarl.txt", outform::sheets},   {"small_jis_jarl.txt", outform::sheets},
      {"small_lin66_jarl.txt", outform::sheets}, {"small_email.txt", outform::email},
      {"small_call_chk.txt", outform::dupelist}, {"small_mult_chk.txt", outform::multlist},
      {"small.adi", outform::adif},              {"small.adx", outform::adx},
      {"small.cbr", outform::cabrillo},
      {"small_hamlog.csv", outform::csv},        {"small_r2.txt", outform::r2},
  };
  // Each sample is tried against this whole list, so a form left out of it would go untested, both
  // for its own files and for mix-ups with the others.
  const outform all[] = {outform::sheets, outform::email,    outform::dupelist, outform::multlist,
                         outform::adif,   outform::adx, outform::cabrillo, outform::csv, outform::r2};
  for (const row& r : rows) {
    SCOPED_TRACE(r.golden);
    // Only the first outform_head bytes are passed on, so a form has to be recognizable within
    // that length.
    std::string head = golden_file(r.golden).substr(0, outform_head);
    ASSERT_FALSE(head.empty());
    // Exactly one form may claim a head: small.adi has to answer true for adif and false for the
    // other eight.
    for (outform f : all) EXPECT_EQ(outform_begins(f, head), f == r.form) << static_cast<int>(f);
  }
  // Files of other programs, however near.
  for (std::string_view other : {"# ~/.profile: executed by the command interpreter\n", "JA1ABC,26/12/20\r\n",
                                 "\"JA1ABC\",\"2026-12-20\",\"00:01\"\r\n", "<SUMMARYSHEET VERSION=R3.0>\r\n",
                                 "             ,\r\n", "START-OF-LOG: 2.0\r\n"}) {
    SCOPED_TRACE(std::string(other));
    for (outform f : all) EXPECT_FALSE(outform_begins(f, other));
  }
}

// Runs F19 over files placed beforehand; profile stands for a text that F19 did not write.
struct replace_run : ::testing::Test, testing::outworld {
  const std::string profile = "# ~/.profile\nPATH=$HOME/bin:$PATH\n";
  void put(std::string_view name, const std::string& text) { std::ofstream(out + std::string(name)) << text; }
};

TEST_F(replace_run, a_file_f19_did_not_write_is_replaced_only_when_the_operator_says_so) {
  add_small_log();
  struct row {
    const char* name;
    const char* file;         // the foreign file
    // One key per prompt, the last one answering the question about replacing: in {"3", "1", "2"}
    // the "2" keeps the file, in {"3", "1", "1"} the second "1" replaces it.
    std::vector<std::string> keys;
    bool replaced;
  } rows[] = {
      {"the sheets' file kept", "JARL_LOG.TXT", {"3", "1", "2"}, false},
      {"the sheets' file replaced", "JARL_LOG.TXT", {"3", "1", "1"}, true},
      {"ESC keeps it", "JARL_LOG.TXT", {"3", "1", "\x1b"}, false},
      {"the electronic log's file kept", "JARL_LOG.TXT", {"4", "2"}, false},
      {"a check list kept", "MULT_CHK.TXT", {"3", "1", "2"}, false},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    // Outputs left by the case before must go, or the check that nothing else was made would find
    // them.
    for (const char* f : {"JARL_LOG.TXT", "CALL_CHK.TXT", "MULT_CHK.TXT"}) std::filesystem::remove(out + f);
    put(r.file, profile);
    // Declining is no failure: the run returns without an exit message, just as after a
    // replacement.
    EXPECT_EQ(f19(r.keys), "");
    // Fatal on a mismatch, because the next check takes prompts.back(), which needs at least one
    // prompt.
    ASSERT_EQ(prompts.size(), r.keys.size());
    EXPECT_NE(testing::show(prompts.back()).find(out + r.file), std::string::npos) << prompts.back();
    if (r.replaced) {
      EXPECT_TRUE(outform_begins(outform::sheets, file(r.file)));
    } else {
      EXPECT_EQ(file(r.file), profile);
      // Nothing of the run is made when one file is kept.
      for (const char* f : {"JARL_LOG.TXT", "CALL_CHK.TXT", "MULT_CHK.TXT"})
        if (std::string(f) != r.file) { EXPECT_FALSE(exists(f)) << f; }
    }
  }
}

TEST_F(replace_run, its_own_earlier_files_are_replaced_without_a_question) {
  add_small_log();
  // The order matters: the electronic log and the sheets share the JAL= name, so the last run
  // meets an electronic log where it writes sheets and still must not ask.
  for (const auto& keys : {std::vector<std::string>{"3", "1"}, std::vector<std::string>{"3", "2"},
                           std::vector<std::string>{"4"}, std::vector<std::string>{"3", "1"}}) {
    EXPECT_EQ(f19(keys), "");
    // f19 clears prompts on each run, so an extra question would show here or, left unanswered,
    // end the test by the poll limit.
    EXPECT_EQ(prompts.size(), keys.size());  // no question of replacing
  }
  // An empty file, a device or a free name loses nothing either.
  put("JARL_LOG.TXT", "");
  EXPECT_FALSE(foreign_file(out + "JARL_LOG.TXT", jal_forms()));
  EXPECT_FALSE(foreign_file("/dev/null", jal_forms()));
  EXPECT_FALSE(foreign_file(out + "NONE.TXT", jal_forms()));
}

}  // namespace
}  // namespace kob
