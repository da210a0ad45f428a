// Serial-number marks of the sent number: page Ａ gets the number, the other pages zeros.
#include "entry/serial.h"

#include <gtest/gtest.h>

#include "term/sjtext.h"

namespace kob {
namespace {

struct serialcase {
  const char* name;
  const char* tmpl;
  int page;
  int logcount;
  const char* sent;  // without trailing blanks
};

const serialcase cases[] = {
    {"# first contact", "#", 0, 0, "001"},
    {"# one thousand", "#", 0, 999, "1000"},
    {"# in front of text", "#M", 0, 4, "005M"},
    {"$ four digits", "$13M", 0, 41, "004213M"},
    {"% behind", "%TOKYO", 0, 41, "TOKYO042"},
    {"% on page C", "%TOKYO", 2, 41, "TOKYO000"},
    {"& behind four", "&10", 0, 1233, "101234"},
    {"& on page L", "&10", 11, 7, "100000"},
    {"$ on page B", "$", 1, 7, "0000"},
    {"no mark", "599", 0, 5, "599"},
    {"no mark other page", "599 13M", 3, 5, "599 13M"},
    {"blank template", "", 0, 5, ""},
    {"template blanks trimmed", "%AB   ", 0, 0, "AB001"},
};

TEST(serial_apply, marks_by_page) {
  for (const serialcase& c : cases) {
    SCOPED_TRACE(c.name);
    entrypages pages{};
    pages[12].set(f_sentno, padcopy(c.tmpl, 11));
    serial_apply(pages, c.page, c.logcount, 11);
    std::string got(pages[c.page].get(f_sentno));
    EXPECT_EQ(rtrimmed(got), c.sent);
    EXPECT_GE(got.size(), 11u) << "padded to MLN=";
  }
}

TEST(serial_apply, number_is_never_cut_by_the_width) {
  entrypages pages{};
  pages[12].set(f_sentno, "%ABCDEFGHIJ");  // ten letters in an 11-wide field
  serial_apply(pages, 0, 41, 11);
  EXPECT_EQ(pages[0].get(f_sentno), "ABCDEFGHIJ042");
}

TEST(serial_apply, repeating_it_keeps_the_template) {
  entrypages pages{};
  pages[12].set(f_sentno, padcopy("#", 11));
  serial_apply(pages, 0, 0, 11);
  serial_apply(pages, 0, 1, 11);
  EXPECT_EQ(rtrimmed(pages[0].get(f_sentno)), "002");
  EXPECT_EQ(rtrimmed(pages[12].get(f_sentno)), "#");
}

}  // namespace
}  // namespace kob
