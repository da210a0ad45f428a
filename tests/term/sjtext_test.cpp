// The Shift-JIS text functions: cuts and pads never leave half a double-byte character.
#include "term/sjtext.h"

#include <gtest/gtest.h>

#include "support/text.h"

namespace kob {
namespace {

struct cutcase {
  const char* name;
  std::string src;
  int pos;
  int n;
  std::string want;
};

TEST(sjtext, padcopy_cuts_or_pads_to_exactly_n_bytes) {
  const cutcase cases[] = {
      {"pads", "AB", 0, 5, "AB   "},
      {"cuts", "ABCDEF", 0, 3, "ABC"},
      {"a split character becomes a blank", "A漢", 0, 2, "A "},
      {"a whole character stays", "A漢", 0, 3, "A漢"},
      {"zero width", "AB", 0, 0, ""},
      {"a lone lead byte at the end counts as one byte", "A\x88", 0, 3, "A\x88 "},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(testing::show(padcopy(c.src, c.n)), testing::show(c.want));
  }
}

TEST(sjtext, sj_left_and_sj_head_differ_only_at_a_split_character) {
  const cutcase cases[] = {
      {"short source", "AB", 0, 5, "AB"},
      {"cut between characters", "漢字", 0, 2, "漢"},
      {"cut inside a character", "漢字", 0, 3, "漢 "},
      {"negative count", "AB", 0, -1, ""},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(testing::show(sj_left(c.src, c.n)), testing::show(c.want));
  }
  EXPECT_EQ(sj_head("漢字", 3), "漢") << "one byte fewer rather than half a character";
  EXPECT_EQ(sj_head("漢字", 4), "漢字");
  EXPECT_EQ(sj_head("A漢", 2), "A");
  EXPECT_EQ(sj_head("AB", 9), "AB");
}

TEST(sjtext, sj_mid_and_sj_span_from_inside_a_character) {
  const cutcase mids[] = {
      {"from a boundary", "AB漢C", 2, 3, "漢C"},
      {"from a second half", "漢字", 1, 3, " 字"},
      {"a first half split at the end", "A漢字", 1, 3, "漢 "},
      {"source shorter than pos", "AB", 5, 2, ""},
      {"pos at the end", "AB", 2, 2, ""},
  };
  for (auto& c : mids) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(testing::show(sj_mid(c.src, c.pos, c.n)), testing::show(c.want));
  }
  const cutcase spans[] = {
      {"from a boundary", "AB漢C", 2, 3, "漢C"},
      {"from a second half: the next boundary", "漢字A", 1, 9, "字A"},
      {"a character that does not fit is left out", "A漢", 0, 2, "A"},
      {"past the end", "AB", 4, 2, ""},
  };
  for (auto& c : spans) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(testing::show(sj_span(c.src, c.pos, c.n)), testing::show(c.want));
  }
}

// A lead byte pairs only with a byte that can follow it (0x40 to 0xFC but 0x7F), as the screen
// pairs them: "\x88 " from a damaged record is a lone byte and a blank, not one character.
TEST(sjtext, a_lead_byte_without_its_trail_byte_is_a_character_of_its_own) {
  struct row {
    const char* name;
    std::string got, want;
  } rows[] = {
      {"sj_head keeps the lone byte", sj_head("\x88 A", 1), "\x88"},
      {"sj_left keeps the lone byte", sj_left("\x88 A", 1), "\x88"},
      {"sj_span starts at the blank after it", sj_span("\x88 AB", 1, 3), " AB"},
      {"sj_mid from the blank keeps the blank", sj_mid("\x88\x7f" "AB", 1, 2), "\x7f" "A"},
      {"padcopy cuts after the lone byte", padcopy("A\x88\x0d" "BC", 3), "A\x88\x0d"},
      {"a real pair is still one character", sj_left("\x88\x9f" "A", 1), " "},
  };
  for (auto& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(testing::show(r.got), testing::show(r.want));
  }
  EXPECT_FALSE(sj_istrailat("\x88 A", 1));
  EXPECT_FALSE(sj_isleadat("\x88 A", 0));
  EXPECT_TRUE(sj_isleadat("A\x88\x9f", 1));
  EXPECT_TRUE(sj_istrailat("A\x88\x9f", 2));
  EXPECT_FALSE(sj_isleadat("A\x88\x9f", 2)) << "a trail byte that is also a lead byte value";
  EXPECT_FALSE(sj_isleadat("A\x88", 1)) << "a lead byte at the end";
}

TEST(sjtext, trims_remove_blanks_tabs_and_full_width_spaces) {
  struct row {
    const char* name;
    std::string in, right, left;
  } rows[] = {
      {"blanks and tabs", " \tAB \t", " \tAB", "AB \t"},
      {"full-width spaces", "　A　", "　A", "A　"},
      {"a full-width space's bytes inside a character stay", "\x88\x81\x40", "\x88\x81\x40", "\x88\x81\x40"},
      {"all blank", " 　\t", "", ""},
  };
  for (auto& r : rows) {
    SCOPED_TRACE(r.name);
    std::string a = r.in, b = r.in;
    rtrim(a);
    ltrim(b);
    EXPECT_EQ(testing::show(a), testing::show(r.right));
    EXPECT_EQ(testing::show(b), testing::show(r.left));
  }
}

}  // namespace
}  // namespace kob
