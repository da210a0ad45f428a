// The trailer after the program image and the append step: exact bytes, and never two streams.
#include "mkhelp/helpappend.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "term/helpstream.h"

namespace kob::help {
namespace {

TEST(helpappend, trailer_is_magic_and_little_endian_offset) {
  EXPECT_EQ(make_trailer(0x0102030405060708ull),
            std::string("KOBHELP1\x08\x07\x06\x05\x04\x03\x02\x01", 16));
  EXPECT_EQ(make_trailer(0).size(), static_cast<size_t>(helptrailer_size));
}

TEST(helpappend, appending_again_replaces_the_stream) {
  const std::string image = "\x7F" "ELF and the rest of the program";
  std::string once = with_stream(image, "#Help 1  03 03 a\r\nx\r\n#End\r\n");
  EXPECT_EQ(once, image + "#Help 1  03 03 a\r\nx\r\n#End\r\n" + make_trailer(image.size()));
  EXPECT_EQ(with_stream(once, "#Help 1  03 03 a\r\nx\r\n#End\r\n"), once);
  std::string other = with_stream(once, "#End\r\n");
  EXPECT_EQ(other, image + "#End\r\n" + make_trailer(image.size()));
  ASSERT_TRUE(appended_stream(other));
  EXPECT_EQ(*appended_stream(other), "#End\r\n");
}

TEST(helpappend, a_file_without_a_sound_trailer_keeps_all_its_bytes) {
  struct row {
    const char* name;
    std::string file;
  };
  std::string bad_offset = "image" + make_trailer(1000);  // points past the file
  const row rows[] = {
      {"no trailer", "just an image"},
      {"shorter than a trailer", "KOBHELP1"},
      {"offset past the file", bad_offset},
      {"magic elsewhere", "KOBHELP1" + std::string(8, '\0') + "tail"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_FALSE(appended_stream(r.file));
    EXPECT_EQ(with_stream(r.file, "S"), r.file + "S" + make_trailer(r.file.size()));
  }
  EXPECT_EQ(*appended_stream(make_trailer(0)), "");  // an empty stream right at the start
}

std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void spit(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary) << bytes;
}

TEST(helpappend, the_program_file_is_replaced_whole_with_its_permissions) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("kob-helpappend-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  spit(dir / "kob", "IMAGE");
  fs::permissions(dir / "kob", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
  spit(dir / "KOB.HLP", "#End\r\n");

  EXPECT_EQ(append_to_program((dir / "KOB.HLP").string(), (dir / "kob").string()), "");
  EXPECT_EQ(append_to_program((dir / "KOB.HLP").string(), (dir / "kob").string()), "");
  EXPECT_EQ(slurp(dir / "kob"), "IMAGE#End\r\n" + make_trailer(5));
  EXPECT_EQ(fs::status(dir / "kob").permissions(),
            fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
  EXPECT_FALSE(fs::exists(dir / "kob.tmp"));

  EXPECT_NE(append_to_program((dir / "missing.hlp").string(), (dir / "kob").string()), "");
  EXPECT_EQ(slurp(dir / "kob"), "IMAGE#End\r\n" + make_trailer(5));
  fs::remove_all(dir);
}

TEST(helpappend, a_stream_file_is_written_whole_or_not_at_all) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("kob-replace-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  EXPECT_EQ(replace_file((dir / "KOB.HLP").string(), "NEW"), "");
  EXPECT_EQ(slurp(dir / "KOB.HLP"), "NEW");
  EXPECT_EQ(replace_file((dir / "KOB.HLP").string(), "NEWER"), "");
  EXPECT_EQ(slurp(dir / "KOB.HLP"), "NEWER");
  EXPECT_FALSE(fs::exists(dir / "KOB.HLP.tmp"));
  // A directory in the way: nothing replaced, no work file left, the reason given.
  fs::create_directories(dir / "HELP" / "inside");
  EXPECT_NE(replace_file((dir / "HELP").string(), "X"), "");
  EXPECT_TRUE(fs::is_directory(dir / "HELP" / "inside"));
  EXPECT_FALSE(fs::exists(dir / "HELP.tmp"));
  EXPECT_NE(replace_file((dir / "missing" / "KOB.HLP").string(), "X"), "");
  fs::remove_all(dir);
}

}  // namespace
}  // namespace kob::help
