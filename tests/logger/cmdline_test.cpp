// The command line's commands that run without the terminal: which one a line asks for.
#include "logger/cmdline.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kob {
namespace {

// A command word counts at any place in the line but only as a whole word, so --export after a
// file is found while --versions goes to the terminal.
TEST(cmdline, each_line_reaches_its_command_or_the_terminal) {
  struct row {
    const char* name;
    std::vector<std::string> words;
    const char* command;  // nullptr: the logger on the terminal
  };
  const row rows[] = {
      {"no words", {}, nullptr},
      {"switches and a file only", {"/NGC", "/GRPH", "EXTRA.CFG"}, nullptr},
      {"an export", {"--export", "adif", "-o", "x.adi"}, "--export"},
      {"an export after a file", {"EXTRA.CFG", "--export", "r2"}, "--export"},
      {"the version", {"--version"}, "--version"},
      {"the help", {"--help"}, "--help"},
      {"the keys' help", {"--help-keys"}, "--help-keys"},
      {"a word that only starts like one", {"--versions"}, nullptr},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    // The program's own name comes first, as in a real argv, so the row with no words still passes
    // one argument.
    std::vector<std::string> words{"kob"};
    words.insert(words.end(), r.words.begin(), r.words.end());
    std::vector<char*> argv;
    // Taken after the insert, which may move the strings.
    for (std::string& w : words) argv.push_back(w.data());
    const clicommand* c = cli_asked(static_cast<int>(argv.size()), argv.data());
    if (r.command == nullptr) {
      EXPECT_EQ(c, nullptr);
    } else {
      // ASSERT rather than EXPECT: the lines below read through c, and a null must end the test
      // here.
      ASSERT_NE(c, nullptr);
      EXPECT_EQ(c->word, r.command);
      EXPECT_FALSE(c->usage.empty());
    }
  }
}

}  // namespace
}  // namespace kob
