// The glyphs and terminal widths of screen cells: NEC ruled lines, console symbols, East Asian Width.
#include <gtest/gtest.h>

#include <clocale>
#include <cwchar>

#include "platform/cellwidth.h"
#include "platform/sjis.h"
#include "support/text.h"

namespace kob {
namespace {

struct glyphcase {
  uint16_t code;
  bool doublebyte;
  const char8_t* glyph;
};

// The ruled lines of the log sheets as the sheets show them, and the console's frame symbols.
TEST(cellglyph, ruled_lines_and_console_symbols) {
  const glyphcase cases[] = {
      {0x86A2, true, u8"─"}, {0x86A3, true, u8"━"}, {0x86A4, true, u8"│"}, {0x86A5, true, u8"┃"},
      {0x86AE, true, u8"┌"}, {0x86B1, true, u8"┏"}, {0x86B5, true, u8"┓"}, {0x86B9, true, u8"┗"},
      {0x86BD, true, u8"┛"}, {0x86BE, true, u8"├"}, {0x86C2, true, u8"┠"}, {0x86C5, true, u8"┣"},
      {0x86C6, true, u8"┤"}, {0x86CA, true, u8"┨"}, {0x86CD, true, u8"┫"}, {0x86CE, true, u8"┬"},
      {0x86D1, true, u8"┯"}, {0x86D9, true, u8"┷"}, {0x86DE, true, u8"┼"}, {0x86E1, true, u8"┿"},
      // The sheet foot's cross under a thin column rule and over a thick box rule: light up,
      // heavy down and across.
      {0x86EA, true, u8"╈"}, {0x86ED, true, u8"╋"},
      // Dashed lines that the JIS conversion turns into solid ones.
      {0x86A6, true, u8"┄"}, {0x86A8, true, u8"┆"}, {0x86AC, true, u8"┊"},
      {0x95, false, u8"─"}, {0x96, false, u8"│"}, {0x9C, false, u8"╭"}, {0x9D, false, u8"╮"},
      {0x9E, false, u8"╰"}, {0x9F, false, u8"╯"}, {0xEC, false, u8"█"},
      {'A', false, u8"A"}, {0xB1, false, u8"ｱ"}, {0x889F, true, u8"亜"}, {0x8140, true, u8"　"},
      // A double-byte code CP932 does not hold shows as a full-width blank, not as garbage.
      {0x85A0, true, u8"　"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << std::hex << c.code);
    EXPECT_EQ(sjis_cell_utf8(c.code, c.doublebyte), testing::utf(c.glyph));
  }
}

// Every NEC ruled-line character is a box-drawing character and none repeats: the log sheets'
// strokes stay distinct on screen.
TEST(cellglyph, ruled_line_table_is_complete) {
  std::u32string seen;
  for (uint16_t code = nec_ruled_first; code <= nec_ruled_last; ++code) {
    char32_t u = sjis_cell_char(code, true);
    SCOPED_TRACE(::testing::Message() << std::hex << code);
    EXPECT_GE(u, U'\u2500');
    EXPECT_LE(u, U'\u254B');
    EXPECT_EQ(seen.find(u), std::u32string::npos);
    seen += u;
  }
  EXPECT_EQ(seen.size(), 76u);
}

// The wide characters of the table agree with the C library's for every code a cell can hold.
TEST(cellglyph, wide_characters_agree_with_the_c_library) {
  locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  if (!utf8) GTEST_SKIP() << "no C.UTF-8 locale";
  locale_t old = uselocale(utf8);
  int checked = 0, wrong = 0;
  for (int code = 0; code < 0x10000; ++code) {
    bool dbl = code > 0xFF;
    if (dbl && !(sj_islead(static_cast<uint8_t>(code >> 8)) &&
                 sj_istrail(static_cast<uint8_t>(code & 0xFF))))
      continue;
    char32_t u = sjis_cell_char(static_cast<uint16_t>(code), dbl);
    int libc = wcwidth(static_cast<wchar_t>(u));
    if (libc < 1) continue;
    ++checked;
    if ((term_columns(u, 1) == 2) != (libc == 2)) {
      ++wrong;
      ADD_FAILURE() << std::hex << "code " << code << " U+" << static_cast<uint32_t>(u)
                    << " libc " << libc;
      if (wrong > 10) break;
    }
  }
  uselocale(old);
  freelocale(utf8);
  EXPECT_GT(checked, 7000);
}

TEST(cellglyph, ambiguous_characters_take_the_measured_width) {
  const struct {
    char32_t u;
    int narrow, wide;
  } cases[] = {
      {U'─', 1, 2}, {U'○', 1, 2}, {U'α', 1, 2}, {U'§', 1, 2}, {U'▀', 1, 2},
      {U'亜', 2, 2}, {U'　', 2, 2}, {U'ｱ', 1, 1}, {U'A', 1, 1}, {U'¢', 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << std::hex << static_cast<uint32_t>(c.u));
    EXPECT_EQ(term_columns(c.u, 1), c.narrow);
    EXPECT_EQ(term_columns(c.u, 2), c.wide);
  }
}

}  // namespace
}  // namespace kob
