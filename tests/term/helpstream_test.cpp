// Finding the help stream in a file and reading its pages.
#include "term/helpstream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "helpbuilder.h"
#include "support/tempdir.h"

namespace kob {
namespace {

using testing::helpbuilder;

std::string dos_image(int pages, int lastpage, size_t size) {
  std::string img(size, '\0');
  img[0] = 'M';
  img[1] = 'Z';
  img[2] = static_cast<char>(lastpage & 0xFF);
  img[3] = static_cast<char>(lastpage >> 8);
  img[4] = static_cast<char>(pages & 0xFF);
  img[5] = static_cast<char>(pages >> 8);
  return img;
}

TEST(help_locate, where_the_stream_starts) {
  const std::string text = "#Help 1 00 01 x\r\nbody\r\n#End\r\n";
  struct row {
    const char* name;
    std::string file;
    int status;
    uint64_t start, end;
  };
  const std::string dos = dos_image(0x10, 0x1F0, 15 * 512 + 0x1F0) + text;
  const std::string fullpage = dos_image(3, 0, 3 * 512) + text;
  const std::string elf = std::string("\x7F" "ELF", 4) + std::string(100, 'x');
  const row rows[] = {
      {"DOS image of 0x10 pages, 0x1F0 in the last", dos, 0, 15 * 512 + 0x1F0, dos.size()},
      {"a last-page count of 0 is a full page", fullpage, 0, 3 * 512, fullpage.size()},
      {"DOS header pointing past the end", dos_image(200, 0, 600), 0, 600, 600},
      {"DOS header of 0 pages", dos_image(0, 0x10, 600), 0, 600, 600},
      {"a plain help file from its start", text, 0, 0, text.size()},
      {"after a Linux image through the trailer", helpbuilder::appended(elf, text), 0, elf.size(),
       elf.size() + text.size()},
      {"a trailer with an offset past it", elf + helpbuilder::trailer(99999), 0, elf.size(), elf.size()},
      {"fewer than 6 bytes", "#Hel", -2, 0, 0},
  };
  for (const row& rw : rows) {
    SCOPED_TRACE(rw.name);
    helpspan s = help_locate_bytes(rw.file);
    EXPECT_EQ(s.status, rw.status);
    EXPECT_EQ(s.start, rw.start);
    EXPECT_EQ(s.end, rw.end);
    testing::tempdir dir;
    helpspan fromfile = help_locate(dir.write("KOB", rw.file));
    EXPECT_EQ(fromfile.status, s.status);
    EXPECT_EQ(fromfile.start, s.start);
    EXPECT_EQ(fromfile.end, s.end);
  }
  EXPECT_EQ(help_locate("/nonexistent/KOB.HLP").status, -1);
}

TEST(help_locate, the_trailer_bytes_are_magic_then_a_little_endian_offset) {
  const std::string t = helpbuilder::trailer(0x0102030405060708ull);
  ASSERT_EQ(t.size(), 16u);
  EXPECT_EQ(t.substr(0, 8), "KOBHELP1");
  EXPECT_EQ(t.substr(8), std::string("\x08\x07\x06\x05\x04\x03\x02\x01", 8));
}

TEST(help_source, the_program_file_with_a_trailer_else_kob_hlp_beside_it) {
  testing::tempdir dir;
  std::string with = dir.write("kob", helpbuilder::appended("IMAGE", "#End\n"));
  std::string without = dir.write("plain", "IMAGE ONLY, NO TRAILER");
  EXPECT_EQ(help_source(with, "/x/"), with);
  EXPECT_EQ(help_source(without, "/x/"), "/x/KOB.HLP");
  EXPECT_EQ(help_source(without, "/x"), "/x/KOB.HLP");
  EXPECT_EQ(help_source(dir.path + "missing", ""), "KOB.HLP");
}

TEST(help_page, header_fields_and_body_lines) {
  const std::string stream = helpbuilder()
                                 .page(1, "03 03 行入力キー説明", {"****", "line one", "line two"})
                                 .raw("#HELP 110 5 10 upper-case tag\n")
                                 .raw("field\n#\nnot part of 110\n")
                                 .raw("#help 12 1 2 lf only\nA\n# a comment line ends it\nB\n")
                                 .raw("#Help 13 -3 -2 damaged\nC\n")
                                 .end();
  auto p1 = help_page(stream, 1);
  ASSERT_TRUE(p1);
  EXPECT_EQ(p1->col, 3);
  EXPECT_EQ(p1->row, 3);
  EXPECT_EQ(p1->lines, (std::vector<std::string>{"****", "line one", "line two"}));
  auto p110 = help_page(stream, 110);
  ASSERT_TRUE(p110);
  EXPECT_EQ(p110->col, 5);
  EXPECT_EQ(p110->row, 10);
  EXPECT_EQ(p110->lines, std::vector<std::string>{"field"});
  auto p12 = help_page(stream, 12);
  ASSERT_TRUE(p12);
  EXPECT_EQ(p12->lines, std::vector<std::string>{"A"});
  auto p13 = help_page(stream, 13);  // negative fields would be broken escape sequences
  ASSERT_TRUE(p13);
  EXPECT_EQ(p13->col, 0);
  EXPECT_EQ(p13->row, 0);
  EXPECT_FALSE(help_page(stream, 2));
  EXPECT_FALSE(help_page(stream, 11));  // "#Help 110" is not page 11
}

TEST(help_page, a_line_longer_than_127_bytes_is_cut_whole_characters) {
  std::string longline = std::string(126, 'a') + "漢字";
  auto p = help_page(helpbuilder().page(7, "0 1 t", {longline}).end(), 7);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->lines[0], std::string(126, 'a'));
}

}  // namespace
}  // namespace kob
