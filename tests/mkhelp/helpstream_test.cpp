// The Shift-JIS help stream: conversion, the screen a page must fit, and the bytes written.
#include "mkhelp/helpstream.h"

#include <gtest/gtest.h>

#include "show.h"
#include "support/text.h"

namespace kob::help {
namespace {

using testing::utf;

TEST(helpstream, cp932_conversion_refuses_what_would_not_come_back) {
  struct row {
    const char* name;
    std::string in;
    bool ok;
    std::string out;  // the bytes, or the start of the reason
  };
  const row rows[] = {
      {"kanji and kana", utf(u8"行入力ｷｰ"), true, "\x8D\x73\x93\xFC\x97\xCD\xB7\xB0"},
      {"escape passes", "\x1B[33mA\x1B[m", true, "\x1B[33mA\x1B[m"},
      {"full-width tilde", utf(u8"～"), true, "\x81\x60"},
      {"wave dash comes back as a full-width tilde", utf(u8"〜"), false, utf(u8"〜 (U+301C) does not come back")},
      {"minus sign", utf(u8"−"), false, utf(u8"− (U+2212) does not come back")},
      {"yen sign becomes a backslash", utf(u8"¥"), false, utf(u8"¥ (U+00A5) does not come back")},
      {"trade mark", utf(u8"™"), false, utf(u8"™ (U+2122) has no CP932 code")},
      {"emoji", utf(u8"😀"), false, utf(u8"😀 (U+1F600) has no CP932 code")},
      {"broken UTF-8", "a\xE3\x81", false, "invalid UTF-8 at byte 1"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    std::string out, why;
    EXPECT_EQ(to_cp932(r.in, out, why), r.ok);
    if (r.ok)
      EXPECT_EQ(out, r.out) << show(out);
    else
      EXPECT_EQ(why.substr(0, r.out.size()), r.out) << why;
  }
}

streampage page(int col, int row, std::vector<std::string> lines) {
  return {5, col, row, "t", std::move(lines)};
}

TEST(helpstream, a_page_must_stay_inside_the_frame) {
  const std::string x78(76, 'x');  // with offset 3 the text ends on column 79
  const std::string kanji = "\x88\x9F";  // one double-byte character, two columns
  struct row {
    const char* name;
    streampage p;
    std::string fault;  // "" when the page fits
  };
  const row rows[] = {
      {"fits to column 79", page(3, 3, {x78}), ""},
      {"one column too far", page(3, 3, {x78 + "x"}), "page 5 line 1: reaches column 80"},
      {"double-byte on 78-79", page(3, 3, {std::string(74, 'x') + kanji}), ""},
      {"double-byte on 79-80", page(3, 3, {std::string(75, 'x') + kanji}), "page 5 line 1: reaches column 80"},
      {"colours take no columns", page(3, 3, {"\x1B[33m" + x78 + "\x1B[m"}), ""},
      {"last row 23", page(3, 3, std::vector<std::string>(21, "a")), ""},
      {"row 24 is the footer", page(3, 3, std::vector<std::string>(22, "a")), "page 5 line 22: row 24 is outside rows 2..23"},
      {"row 1 is the header band", page(3, 1, {"a"}), "page 5: start row 1 is outside 2..23"},
      {"offset 0 writes on the frame", page(0, 3, {"a"}), "page 5: column offset 0 is outside 1..78"},
      {"blank rows below the frame are harmless", page(3, 23, {"a", ""}), ""},
      {"a position inside", page(3, 3, {"\x1B[20;40fmenu"}), ""},
      {"a position onto the footer", page(3, 3, {"\x1B[24;40fmenu"}), "page 5 line 1: row 24 is outside"},
      {"forward over the edge", page(3, 3, {"\x1B[80Cz"}), "page 5 line 1: reaches column 80"},
      {"other sequences", page(3, 3, {"\x1B[2J"}), "page 5 line 1: escape sequence ending in 'J'"},
      {"a # line ends the page", page(3, 3, {"#1"}), "page 5 line 1: a body line beginning with #"},
      {"lead byte cut off", page(3, 3, {"a\x88"}), "page 5 line 1: a Shift-JIS lead byte without"},
      {"no text", page(3, 3, {}), "page 5: the page has no text"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    auto issues = check_layout(r.p);
    if (r.fault.empty()) {
      EXPECT_TRUE(issues.empty()) << issues[0].where << ": " << issues[0].message;
    } else {
      ASSERT_FALSE(issues.empty());
      std::string got = issues[0].where + ": " + issues[0].message;
      EXPECT_EQ(got.substr(0, r.fault.size()), r.fault) << got;
    }
  }
}

TEST(helpstream, a_line_holds_at_most_127_bytes_with_its_line_end) {
  // 70 columns of text and 55 bytes of colour sequences: 125 bytes, 127 with CR LF.
  std::string exact(70, 'x');
  for (int i = 0; i < 11; ++i) exact += "\x1B[33m";
  ASSERT_EQ(exact.size(), 125u);
  EXPECT_TRUE(check_layout(page(3, 3, {exact})).empty());
  auto over = check_layout(page(3, 3, {exact + "x"}));
  ASSERT_EQ(over.size(), 1u);
  EXPECT_EQ(over[0].message, "126 bytes; a line holds at most 125");
}

TEST(helpstream, header_line_and_stream_bytes) {
  streampage p{110, 3, 4, "\x8C\xC4\x8F\x6F", {"\x1B[33mA\x1B[m", ""}};
  std::string head = header_line(p);
  // "#Help 110  03 04 " is 17 columns, the title 4, a blank: asterisks fill to 78 columns.
  EXPECT_EQ(head, "#Help 110  03 04 \x8C\xC4\x8F\x6F " + std::string(56, '*'));
  EXPECT_EQ(make_stream({p}), head + "\r\n\x1B[33mA\x1B[m\r\n\r\n#End\r\n");
}

TEST(helpstream, stream_reads_back_as_the_viewer_finds_pages) {
  std::string s =
      "preface line\r\n"
      "#HELP 2  05 06 two ****\n"
      "b1\n"
      "#\n"
      "not in a page\n"
      "#help 1 03 03 one\r\n"
      "a1\r\n"
      "\r\n"
      "#Helpless\n"
      "#End\r\n"
      "#Help 3 03 03 after the end\n";
  std::vector<issue> issues;
  auto pages = parse_stream(s, issues);
  ASSERT_EQ(issues.size(), 1u);  // "#Helpless" is a header without numbers
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].number, 2);
  EXPECT_EQ(pages[0].col, 5);
  EXPECT_EQ(pages[0].row, 6);
  EXPECT_EQ(pages[0].title, "two");
  EXPECT_EQ(pages[0].lines, std::vector<std::string>{"b1"});
  EXPECT_EQ(pages[1].number, 1);
  EXPECT_EQ(pages[1].lines, (std::vector<std::string>{"a1", ""}));
}

}  // namespace
}  // namespace kob::help
