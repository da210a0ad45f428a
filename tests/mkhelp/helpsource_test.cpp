// Reading help sources: directives, escapes, blocks and the mistakes a page writer makes.
#include "mkhelp/helpsource.h"

#include <gtest/gtest.h>

#include "support/text.h"

namespace kob::help {
namespace {

helpsource one(const std::string& text) { return read_help_texts({{"a.txt", text}}); }

TEST(helpsource, pages_with_position_title_and_escapes) {
  auto src = one(std::string(
      "@@ -- comment lines are skipped\n"
      "\n") +
      "@@ page 12 col 3 row 4 " + testing::utf(u8"スクロール 一覧") + "\r\n"
      "\\e[33mROLL UP\\e[m (Page Down)\r\n"
      "\n"
      "a \\\\ b\n"
      "@@ page 1 col 5 row 2 one\n"
      "x\n");
  ASSERT_TRUE(src.issues.empty()) << src.issues[0].where << " " << src.issues[0].message;
  ASSERT_EQ(src.pages.size(), 2u);
  EXPECT_EQ(src.pages[0].number, 1);  // sorted by number
  const auto& p = src.pages[1];
  EXPECT_EQ(p.number, 12);
  EXPECT_EQ(p.col, 3);
  EXPECT_EQ(p.row, 4);
  EXPECT_EQ(p.title, testing::utf(u8"スクロール 一覧"));
  EXPECT_EQ(p.lines, (std::vector<std::string>{"\x1B[33mROLL UP\x1B[m (Page Down)", "", "a \\ b"}));
  EXPECT_EQ(p.file, "a.txt");
  EXPECT_EQ(p.line, 3);
}

TEST(helpsource, blocks_are_inserted_wherever_defined) {
  auto src = read_help_texts({
      {"a.txt", "@@ page 110 col 3 row 3 call\ncall sign\n@@ insert menu\n\n\n"},
      {"b.txt", "@@ block menu\n@@ insert keys\n[0] end\n@@ block keys\n[1] keys\n\n\n"},
  });
  ASSERT_TRUE(src.issues.empty()) << src.issues[0].message;
  ASSERT_EQ(src.pages.size(), 1u);
  // Trailing blank rows go; the block's lines stand where the insert was.
  EXPECT_EQ(src.pages[0].lines, (std::vector<std::string>{"call sign", "[1] keys", "[0] end"}));
}

struct badcase {
  const char* name;
  const char* text;
  const char* where;
  const char* message;  // the start of the message
};

TEST(helpsource, mistakes_are_reported_with_their_place) {
  const badcase cases[] = {
      {"missing row", "@@ page 1 col 3 3 t\nx\n", "a.txt:1", "expected \"@@ page N col C row R TITLE\""},
      {"no title", "@@ page 1 col 3 row 3\nx\n", "a.txt:1", "expected \"@@ page"},
      {"page zero", "@@ page 0 col 3 row 3 t\n", "a.txt:1", "expected \"@@ page"},
      {"not a number", "@@ page 1x col 3 row 3 t\n", "a.txt:1", "expected \"@@ page"},
      {"unknown directive", "@@ pgae 1 col 3 row 3 t\n", "a.txt:1", "unknown directive \"pgae\""},
      {"stray text", "hello\n@@ page 1 col 3 row 3 t\n", "a.txt:1", "text outside a page"},
      {"tab", "@@ page 1 col 3 row 3 t\na\tb\n", "a.txt:2", "control character"},
      {"lone backslash", "@@ page 1 col 3 row 3 t\nC:\\HAMLOG\n", "a.txt:2", "a backslash must"},
      {"backslash at end", "@@ page 1 col 3 row 3 t\nx\\\n", "a.txt:2", "a backslash must"},
      {"insert outside page", "@@ insert b\n", "a.txt:1", "\"@@ insert\" belongs"},
      {"blocks in a loop", "@@ block a\n@@ insert b\n@@ block b\n@@ insert a\n@@ page 3 col 3 row 3 t\n@@ insert a\n",
       "a.txt: page 3", "block a inserts itself"},
      {"unknown block", "@@ page 7 col 3 row 3 t\n@@ insert nope\n", "a.txt: page 7", "no block nope"},
      {"twice", "@@ page 7 col 3 row 3 t\nx\n@@ page 7 col 3 row 3 u\ny\n", "a.txt:3",
       "page 7 is also in a.txt:1"},
      {"block twice", "@@ block b\nx\n@@ block b\ny\n", "a.txt:3", "block b is defined twice"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto src = one(c.text);
    ASSERT_EQ(src.issues.size(), 1u);
    EXPECT_EQ(src.issues[0].where, c.where);
    EXPECT_EQ(src.issues[0].message.substr(0, std::string(c.message).size()), c.message)
        << src.issues[0].message;
  }
}

TEST(helpsource, a_missing_directory_is_an_issue) {
  auto src = read_help_dir("/nonexistent/help");
  ASSERT_EQ(src.issues.size(), 1u);
  EXPECT_TRUE(src.pages.empty());
}

}  // namespace
}  // namespace kob::help
